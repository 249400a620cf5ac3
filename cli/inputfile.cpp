/*
 * Reads command-line input into memory under a size cap, from a system path or, for "-", from the
 * console's standard input. Each read fills an InputFile whose errorString names the file on
 * failure, and readMap passes the bytes on to ReadMapFile.
 */
#include "inputfile.h"

#include <QDir>

namespace mobrex {

InputFile InputFile::read(const QByteArray &path, const QString &displayName, qint64 readAtMost, bool knownRegular)
{
    InputFile in;
    auto fail = [&](const QString &what) {
        // An empty display name shows as "" so that the message still begins with a name.
        in.errorString = (displayName.isEmpty() ? QStringLiteral("\"\"") : displayName) + QStringLiteral(": ") + what;
        return in;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no file name was given"));

    // MaxSize caps the whole file, while readAtMost caps only the bytes kept.
    HostSystem::OutsideFile file = HostSystem::readOutsideFile(path, MaxSize, readAtMost, knownRegular);
    if (!file)
        return fail(file.failureText(QStringLiteral("a file"), QStringLiteral("for this program's input"), MaxSize));
    in.size = file.size;
    in.bytes = std::move(file.bytes);
    return in;
}

InputFile InputFile::read(const QString &path, qint64 readAtMost)
{
    // The text path becomes a system path for reading, and its native form names it in messages.
    return read(HostSystem::systemPath(path), QDir::toNativeSeparators(path), readAtMost);
}

InputFile InputFile::readOrStandardInput(const QByteArray &path, const QString &displayName, qint64 readAtMost,
                                         Console &console)
{
    if (path != "-")
        return read(path, displayName, readAtMost);
    InputFile in;
    if (!console.in) {
        in.errorString = QStringLiteral("-: there is no standard input to read");
        return in;
    }
    // A pipe tells no size before its end: one byte more than allowed shows
    // that it is too long.
    const QByteArray bytes = console.in->read(MaxSize + 1);
    if (bytes.size() > MaxSize) {
        in.errorString = QStringLiteral("the standard input: more than %1 bytes, too large for this program's input")
                             .arg(MaxSize);
        return in;
    }
    in.size = bytes.size();
    // As for a file, size is the whole input, while bytes keeps only readAtMost of it.
    in.bytes = bytes.left(readAtMost);
    return in;
}

MapFileResult InputFile::readMap(const QByteArray &path, const QString &displayName, Console &console)
{
    // Only as many bytes as a map with the most flags can take are kept.
    const InputFile in = readOrStandardInput(path, displayName, MapLayout::fileSize(MapLayout::MaxFlags), console);
    return in ? ReadMapFile(in.bytes, displayName) : MapFileResult{std::nullopt, in.errorString};
}

} // namespace mobrex
