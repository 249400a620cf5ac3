/*
 * A path is shown as PrintableName escapes it, with its separators unchanged.
 */
#include "systempath.h"

#include "printablename.h"

namespace mobrex::SystemPath {

QString display(const QByteArray &path)
{
    return PrintableName(path);
}

} // namespace mobrex::SystemPath
