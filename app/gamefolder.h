#pragma once

#include <QString>

#include <optional>

namespace mobrex {

// The folder that the editor makes its working directory at start-up, where
// it reads "tilelist.txt" and starts the game.
struct GameFolderChoice
{
    // The folder to change to, absolute; nothing keeps the current one.
    std::optional<QString> folder;
    // Why the choice failed (a --game-dir that names no folder); empty else.
    QString error;
};

// gameDir is the value of --game-dir when it was given; mapFile the map named
// on the command line, already absolute. --game-dir wins; else the map's
// folder, when it holds "tilelist.txt" or the game (a map opened from a file
// manager);
// else the working directory stays as it is, and the window takes the game
// folder of the last run when it holds neither the list nor the game.
GameFolderChoice ChooseGameFolder(const std::optional<QString> &gameDir, const std::optional<QString> &mapFile);

} // namespace mobrex
