/*
 * Builds the English texts that readers of outside files give when a file is refused. kindName
 * names a file's kind, notWantedKindText and tooLargeText build on it, and
 * OutsideFile::failureText picks one of these by the failure recorded.
 */
#include "hostsystem.h"

namespace mobrex::HostSystem {

QString kindName(FileKind kind)
{
    // Other breaks out of the switch to reach the final return.
    switch (kind) {
    case FileKind::Missing:
    case FileKind::Regular:
        return QString();
    case FileKind::Folder:
        return QStringLiteral("a folder");
    case FileKind::Pipe:
        return QStringLiteral("a named pipe");
    case FileKind::Device:
        return QStringLiteral("a device");
    case FileKind::Socket:
        return QStringLiteral("a socket");
    case FileKind::Other:
        break;
    }
    return QStringLiteral("of an unknown kind");
}

QString notWantedKindText(FileKind kind, const QString &wanted)
{
    // Other gets its own sentence instead of kindName's "of an unknown kind".
    if (kind == FileKind::Other)
        return QStringLiteral("this is not a regular file");
    const QString name = kindName(kind);
    return name.isEmpty() ? QString() : QStringLiteral("this is %1, not %2").arg(name, wanted);
}

QString tooLargeText(qint64 size, const QString &tooLargeFor, qint64 maxSize)
{
    // QString::number writes the sizes as plain decimal with no digit grouping.
    return QStringLiteral("the file is %1 bytes long, too large %2 (at most %3 bytes)")
        .arg(QString::number(size), tooLargeFor, QString::number(maxSize));
}

QString OutsideFile::failureText(const QString &wanted, const QString &tooLargeFor, qint64 maxSize) const
{
    // None breaks out of the switch and so yields the empty text.
    switch (failure) {
    case Failure::None:
        break;
    case Failure::Missing:
        return QStringLiteral("the file does not exist");
    case Failure::NotRegular:
        return notWantedKindText(kind, wanted);
    case Failure::TooLarge:
        return tooLargeText(size, tooLargeFor, maxSize);
    case Failure::CannotRead:
        return QStringLiteral("the file cannot be read: ") + reason;
    }
    return QString();
}

} // namespace mobrex::HostSystem
