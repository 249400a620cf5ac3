/*
 * Picks the folder that main makes the working directory. A given --game-dir is checked and made
 * absolute, or else the map's folder is taken when GameFolderSwitch accepts it; otherwise no
 * folder is chosen.
 */
#include "gamefolder.h"
#include "gamefolderswitch.h"

#include <QDir>
#include <QFileInfo>

namespace mobrex {

GameFolderChoice ChooseGameFolder(const std::optional<QString> &gameDir, const std::optional<QString> &mapFile)
{
    if (gameDir) {
        // An empty value, as from --game-dir=, is refused here rather than passed to QFileInfo.
        if (gameDir->isEmpty())
            return {std::nullopt, QStringLiteral("--game-dir: no folder given")};
        const QFileInfo dir(*gameDir);
        if (!dir.exists())
            return {std::nullopt, QStringLiteral("--game-dir: the folder %1 does not exist").arg(QDir::toNativeSeparators(dir.absoluteFilePath()))};
        if (!dir.isDir())
            return {std::nullopt, QStringLiteral("--game-dir: %1 is not a folder").arg(QDir::toNativeSeparators(dir.absoluteFilePath()))};
        return {dir.absoluteFilePath(), QString()};
    }
    // A map outside a game folder leaves folder unset, so main keeps the current working
    // directory.
    if (mapFile && !mapFile->isEmpty()) {
        const QString folder = QFileInfo(*mapFile).absolutePath();
        if (GameFolderSwitch::isGameFolder(folder))
            return {folder, QString()};
    }
    return {};
}

} // namespace mobrex
