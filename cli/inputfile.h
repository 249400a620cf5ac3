#pragma once

#include "console.h"
#include "hostsystem.h"
#include "mapfile.h"

#include <QByteArray>
#include <QString>

namespace mobrex {

// A file read by the command line. Only a regular file (or a link to one)
// is read: a folder, a named pipe, a device or a socket is refused without
// being waited on, and so is a file too large to be any input of this
// program. The bytes are taken with plain system calls.
struct InputFile
{
    // The largest file taken for a race map, the editor's rule; no map's
    // JSON comes near it either, so anything larger is another kind of file.
    static constexpr qint64 MaxSize = MapLayout::MaxFileSize;

    QByteArray bytes;    // the file's first bytes, as many as were asked for
    qint64 size = 0;     // the size of the whole file
    QString errorString; // why the file was not read, naming it; empty once read

    explicit operator bool() const { return errorString.isEmpty(); }

    // Reads at most readAtMost bytes of path. knownRegular skips the first
    // look at the file, for a caller that has just seen it listed as a
    // regular file; the file is looked at again once open in any case.
    static InputFile read(const QByteArray &path, const QString &displayName, qint64 readAtMost,
                          bool knownRegular = false);
    static InputFile read(const QString &path, qint64 readAtMost = MaxSize);
    // As read, with "-" for the console's standard input, read to its end
    // (refused beyond MaxSize).
    static InputFile readOrStandardInput(const QByteArray &path, const QString &displayName, qint64 readAtMost,
                                         Console &console);
    // The race map that path names ("-": the standard input), read as far
    // as its last flag can reach; or why not, naming the file as displayName.
    static MapFileResult readMap(const QByteArray &path, const QString &displayName, Console &console);
};

} // namespace mobrex
