/*
 * Tells game folders by the files they hold, and picks the folder an opened map moves the editor
 * to.
 */
#include "gamefolderswitch.h"

#include <QDir>
#include <QFileInfo>

namespace mobrex::GameFolderSwitch {

bool isGameFolder(const QString &folder)
{
    const QDir dir(folder);
    return QFileInfo(dir.filePath(TilesetListName)).isFile() || QFileInfo(dir.filePath(GameProgramName)).isFile();
}

QString folderToFollow(const QString &fileName, const QString &currentFolder)
{
    const QString folder = QFileInfo(fileName).absolutePath();
    // Compared as QFileInfo, not as strings, so another spelling of the current folder counts as
    // it.
    if (QFileInfo(folder) == QFileInfo(currentFolder) || !isGameFolder(folder))
        return QString();
    return folder;
}

} // namespace mobrex::GameFolderSwitch
