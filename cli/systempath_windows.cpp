#include "systempath.h"

#include "printablename.h"

#include <QDir>

namespace mobrex::SystemPath {

QString display(const QByteArray &path)
{
    // Either slash separates here, and no name holds a backslash: shown as
    // the system's separator, not escaped as a character of a name.
    QByteArray slashes = path;
    slashes.replace('\\', '/');
    return QDir::toNativeSeparators(PrintableName(slashes));
}

} // namespace mobrex::SystemPath
