#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace mobrex {

// One file to check: its path as the system takes it, the name the report
// shows (escaped, see SystemPath::display), and either that it was listed as a regular file or why it cannot
// be checked at all (a folder that cannot be listed, or holds no map).
struct MapTarget
{
    QByteArray path;
    QString displayName;
    bool knownRegular = false;
    QString errorString;
};

// The files that `check` reads for the paths the user gave: a file stands
// for itself, whatever its name; a folder for every file named Race*.Map
// (in any case) in it and in its sub-folders, in name order. Links to files
// are followed, links to folders are not, so no walk goes round in a loop.
// path is a system path.
std::vector<MapTarget> FindMapFiles(const QByteArray &path);

// Whether a file name fits "Race*.Map", in any case.
bool IsMapFileName(const char *name);

} // namespace mobrex
