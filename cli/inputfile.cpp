#include "inputfile.h"

#include <QDir>

namespace mobrex {

QString FileKindText(HostSystem::FileKind kind)
{
    const QString name = HostSystem::kindName(kind);
    if (name.isEmpty())
        return QString();
    if (kind == HostSystem::FileKind::Other)
        return QStringLiteral("this is not a regular file");
    return QStringLiteral("this is %1, not a file").arg(name);
}

InputFile InputFile::read(const QByteArray &path, const QString &displayName, qint64 readAtMost, bool knownRegular)
{
    InputFile in;
    auto fail = [&](const QString &what) {
        in.errorString = (displayName.isEmpty() ? QStringLiteral("\"\"") : displayName) + QStringLiteral(": ") + what;
        return in;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no file name was given"));

    HostSystem::OutsideFile file = HostSystem::readOutsideFile(path, MaxSize, readAtMost, knownRegular);
    using Failure = HostSystem::OutsideFile::Failure;
    switch (file.failure) {
    case Failure::None:
        break;
    case Failure::Missing:
        return fail(QStringLiteral("the file does not exist"));
    case Failure::NotRegular:
        return fail(FileKindText(file.kind));
    case Failure::TooLarge:
        return fail(QStringLiteral("the file is %1 bytes long, too large for this program's input (at most %2 bytes)")
                        .arg(file.size)
                        .arg(MaxSize));
    case Failure::CannotRead:
        return fail(QStringLiteral("the file cannot be read: ") + file.reason);
    }
    in.size = file.size;
    in.bytes = std::move(file.bytes);
    return in;
}

InputFile InputFile::read(const QString &path, qint64 readAtMost)
{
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
    in.bytes = bytes.left(readAtMost);
    return in;
}

} // namespace mobrex
