#pragma once

#include <QString>

namespace mobrex {

// What the editor says before its window exists: the help, the version, a
// start-up error. On a POSIX system, the standard output or error. The
// Windows editor is a GUI program that gets no console: there the text goes
// to the standard stream when it is redirected to a file or pipe, else to
// the console of the program that started it when there is one, else into
// a message box, so that it is never lost. One implementation per system
// (startuptext_posix.cpp, startuptext_windows.cpp).
namespace StartUpText {

void show(const QString &text);
void showError(const QString &text);

} // namespace StartUpText

} // namespace mobrex
