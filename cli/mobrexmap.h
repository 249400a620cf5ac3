#pragma once

#include "console.h"

#include <QByteArray>
#include <QList>

namespace mobrex {

// The program mobrex-map: picks the sub-command from the first word, reads
// its options, answers --help and --version, and runs it. arguments are the
// words after the program's name as the system gave them (SystemPath).
// Returns the exit status.
int RunMobrexMap(const QList<QByteArray> &arguments, Console &console);

// Whether the command draws text, and so needs a QGuiApplication rather
// than a QCoreApplication.
bool NeedsGuiApplication(const QList<QByteArray> &arguments);

} // namespace mobrex
