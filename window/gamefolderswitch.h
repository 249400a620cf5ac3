#pragma once

#include <QString>

namespace mobrex {

// The game folder is the editor's working directory: the tileset list is
// read from there and "Test" looks for the game there first. It follows
// the maps that are opened: a map's folder that holds the tileset list or
// the game becomes the game folder.
namespace GameFolderSwitch {

inline const QString TilesetListName = QStringLiteral("tilelist.txt");
inline const QString GameProgramName = QStringLiteral("vezzo.exe");

// Where the folder that the editor starts in comes from.
enum class StartFolder {
    // The working directory as it was found: when it holds neither the
    // tileset list nor the game, the game folder of the last run is taken.
    Working,
    // Named on the command line (--game-dir, or the folder of the map to
    // open): taken as it is, and remembered for the next run.
    Named,
};

// Whether folder holds the tileset list or the game.
bool isGameFolder(const QString &folder);

// The game folder that a map opened from fileName makes the editor use, or
// empty when its folder is none or is currentFolder already.
QString folderToFollow(const QString &fileName, const QString &currentFolder);

} // namespace GameFolderSwitch

} // namespace mobrex
