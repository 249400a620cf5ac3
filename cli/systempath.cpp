#include "systempath.h"

#include "hostsystem.h"

namespace mobrex::SystemPath {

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
