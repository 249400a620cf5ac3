#include "testsystem.h"

namespace mobrex::TestSystem {

bool makesSymbolicLinks()
{
    return false;
}

// A reserved name, a device in every folder.
QString endlessDevice()
{
    return QStringLiteral("NUL");
}

bool linkToEndlessDevice(const QString &)
{
    return false;
}

bool makeNamedPipe(const QString &)
{
    return false;
}

} // namespace mobrex::TestSystem
