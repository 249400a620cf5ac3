#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace mobrex {

// What mobrex-map takes from the system before Qt starts, where the systems
// differ: its arguments as the system's programs get them, and the folder
// of the fonts it draws flag numbers with.
namespace ProgramStart {

// The program's arguments, its name left out, as system paths (see
// HostSystem::commandLine). On a POSIX system the shell has expanded
// wildcards already. On Windows, where cmd hands "*.Map" on as it is, the
// program expands them itself as Windows programs do: every argument that
// was not quoted and holds * or ? in its last part becomes the names that
// match it (files and folders, sorted without regard to case); one that
// matches nothing stays as it is, to be said not to exist.
QList<QByteArray> arguments(int argc, char **argv);

// The folder of the system's fonts, for a platform that reads its fonts
// from one folder (the offscreen platform); empty where that platform finds
// them by itself (fontconfig on a POSIX system).
QString fontsFolder();

} // namespace ProgramStart

} // namespace mobrex
