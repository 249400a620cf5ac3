/*
 * Turns one path the user gave into the list of map files to check. Anything that is not a folder
 * is passed on as a single target, for the reader to judge. A folder is walked recursively, with
 * each level's entries sorted, and files named like Race*.Map are collected. A folder that cannot
 * be listed, or a walk that finds nothing, becomes a target carrying an error string rather than
 * stopping the run, so one report can name every such problem next to the maps that were found.
 */
#include "mapfinder.h"

#include "hostsystem.h"
#include "systempath.h"

#include <algorithm>
#include <cstring>

namespace mobrex {

bool IsMapFileName(const char *name)
{
    // Eight bytes is the shortest name holding both the four-byte prefix and the four-byte suffix,
    // so "Race.Map" fits and "Rac.Map" is refused before first(4) and last(4) are taken.
    const QByteArrayView text(name, qsizetype(std::strlen(name)));
    return text.size() >= 8 && text.first(4).compare("race", Qt::CaseInsensitive) == 0
        && text.last(4).compare(".map", Qt::CaseInsensitive) == 0;
}

namespace {

// Walks one folder, depth first, in name order.
void walk(const QByteArray &folder, std::vector<MapTarget> &found)
{
    HostSystem::FolderListing listing = HostSystem::listFolder(folder);
    if (!listing.error.isEmpty()) {
        found.push_back({folder, SystemPath::display(folder), false,
                         SystemPath::display(folder) + QStringLiteral(": the folder cannot be read: ") + listing.error});
    }
    std::sort(listing.entries.begin(), listing.entries.end());

    const QByteArray prefix = folder.endsWith('/') ? folder : folder + '/';
    for (const HostSystem::FolderEntry &entry : listing.entries) {
        const QByteArray path = prefix + entry.name;
        if (entry.kind == HostSystem::FileKind::Folder && !entry.linkToFolder)
            walk(path, found);
        else if (IsMapFileName(entry.name.constData()) && entry.kind != HostSystem::FileKind::Folder)
            found.push_back({path, SystemPath::display(path), entry.kind == HostSystem::FileKind::Regular, QString()});
    }
}

} // namespace

std::vector<MapTarget> FindMapFiles(const QByteArray &path)
{
    std::vector<MapTarget> found;
    if (HostSystem::kindOf(path) != HostSystem::FileKind::Folder) {
        // Anything but a folder is read as a file, which says what is wrong.
        found.push_back({path, SystemPath::display(path), false, QString()});
        return found;
    }
    walk(path, found);
    if (found.empty())
        found.push_back({path, SystemPath::display(path), false, SystemPath::display(path) + QStringLiteral(": the folder holds no race map file (Race*.Map)")});
    return found;
}

} // namespace mobrex
