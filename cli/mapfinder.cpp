#include "mapfinder.h"

#include "inputfile.h"
#include "systempath.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace mobrex {

bool IsMapFileName(const char *name)
{
    const size_t length = std::strlen(name);
    return length >= 8 && ::strncasecmp(name, "race", 4) == 0 && ::strcasecmp(name + length - 4, ".map") == 0;
}

namespace {

QString display(const QByteArray &path)
{
    return SystemPath::display(path);
}

// Walks one folder, depth first, in name order; the listing is read with
// readdir, whose entry types spare a stat for almost every file.
void walk(const QByteArray &folder, std::vector<MapTarget> &found)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir) {
        found.push_back({folder, display(folder), false,
                         display(folder) + QStringLiteral(": the folder cannot be read: ") + SystemErrorText(errno)});
        return;
    }
    std::vector<std::pair<std::string, unsigned char>> entries;
    errno = 0;
    while (const dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            entries.emplace_back(entry->d_name, entry->d_type);
    }
    const int listError = errno;
    ::closedir(dir);
    if (listError != 0) {
        found.push_back({folder, display(folder), false,
                         display(folder) + QStringLiteral(": the folder cannot be read: ") + SystemErrorText(listError)});
    }
    std::sort(entries.begin(), entries.end());

    const QByteArray prefix = folder.endsWith('/') ? folder : folder + '/';
    for (const auto &[name, type] : entries) {
        const QByteArray path = prefix + QByteArray(name.data(), qsizetype(name.size()));
        unsigned char kind = type;
        if (kind == DT_UNKNOWN || kind == DT_LNK) {
            // A link counts as what it points to, except that a link to a
            // folder is not followed.
            struct stat st;
            if (type == DT_UNKNOWN ? ::lstat(path.constData(), &st) != 0 : ::stat(path.constData(), &st) != 0)
                kind = DT_UNKNOWN; // gone, or a dangling link: reading it says so
            else if (S_ISDIR(st.st_mode))
                kind = type == DT_LNK ? DT_LNK : DT_DIR;
            else if (S_ISREG(st.st_mode))
                kind = DT_REG;
            else
                kind = DT_UNKNOWN;
        }
        if (kind == DT_DIR)
            walk(path, found);
        else if (IsMapFileName(name.c_str()) && kind != DT_LNK)
            found.push_back({path, display(path), kind == DT_REG, QString()});
    }
}

} // namespace

std::vector<MapTarget> FindMapFiles(const QByteArray &path)
{
    std::vector<MapTarget> found;
    struct stat st;
    if (path.isEmpty() || ::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        // Anything but a folder is read as a file, which says what is wrong.
        found.push_back({path, display(path), false, QString()});
        return found;
    }
    walk(path, found);
    if (found.empty())
        found.push_back({path, display(path), false, display(path) + QStringLiteral(": the folder holds no race map file (Race*.Map)")});
    return found;
}

} // namespace mobrex
