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

} // namespace mobrex
