#pragma once

#include <QByteArray>
#include <QString>

namespace mobrex {

// A file read by the command line. Only a regular file (or a link to one)
// is read: a folder, a named pipe, a device or a socket is refused without
// being waited on, and so is a file too large to be any input of this
// program. The bytes are taken with plain system calls.
struct InputFile
{
    // No race map is larger than 1,060 bytes and no map's JSON near this;
    // anything larger is taken for another kind of file.
    static constexpr qint64 MaxSize = qint64(1) << 20;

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
};

// The text of a system error number, in English whatever the locale.
QString SystemErrorText(int error);

// What kind of file a stat mode stands for, for "this is a named pipe, not
// a file"; empty for a regular file.
QString FileKindText(unsigned mode);

} // namespace mobrex
