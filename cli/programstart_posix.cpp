/*
 * The arguments are the command line without the program's name. Fontconfig finds the fonts, so no
 * folder is given.
 */
#include "programstart.h"

#include "hostsystem.h"

namespace mobrex::ProgramStart {

QList<QByteArray> arguments(int argc, char **argv)
{
    return HostSystem::commandLine(argc, argv).mid(1);
}

QString fontsFolder()
{
    return QString();
}

} // namespace mobrex::ProgramStart
