#pragma once

#include "console.h"

#include <QStringList>

namespace mobrex {

// The program mobrex-map: picks the sub-command from the first word, reads
// its options, answers --help and --version, and runs it. arguments are the
// words after the program's name. Returns the exit status.
int RunMobrexMap(const QStringList &arguments, Console &console);

// Whether the command draws text, and so needs a QGuiApplication rather
// than a QCoreApplication.
bool NeedsGuiApplication(const QStringList &arguments);

} // namespace mobrex
