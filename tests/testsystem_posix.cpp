/*
 * Gives the tests POSIX ways to make symbolic links, a device that never ends (/dev/zero) to link
 * to, and named pipes only their owner may use.
 */
#include "testsystem.h"

#include <QFile>

#include <sys/stat.h>

namespace mobrex::TestSystem {

bool makesSymbolicLinks()
{
    return true;
}

QString endlessDevice()
{
    return QStringLiteral("/dev/zero");
}

bool linkToEndlessDevice(const QString &path)
{
    return QFile::link(endlessDevice(), path);
}

bool makeNamedPipe(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

} // namespace mobrex::TestSystem
