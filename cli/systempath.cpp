#include "systempath.h"

#include "hostsystem.h"
#include "printablename.h"

#include <QDir>

namespace mobrex::SystemPath {

QString display(const QByteArray &path)
{
#ifdef Q_OS_WIN
    // Either slash separates there, and no name holds a backslash: shown as
    // the system's separator, not escaped as a character of a name.
    QByteArray slashes = path;
    slashes.replace('\\', '/');
    return QDir::toNativeSeparators(PrintableName(slashes));
#else
    return PrintableName(path);
#endif
}

std::optional<QString> fileName(const QByteArray &path)
{
    // Qt 6 takes file names as UTF-8 on Linux: a byte that is not valid
    // UTF-8 becomes U+FFFD and does not come back.
    const QString name = HostSystem::fileName(path);
    if (HostSystem::systemPath(name) != path)
        return std::nullopt;
    return name;
}

} // namespace mobrex::SystemPath
