#pragma once

#include <QIODevice>

#include <memory>

namespace mobrex {

// The standard streams of mobrex-map where the systems differ. One
// implementation per system (terminal_posix.cpp, terminal_windows.cpp).
namespace Terminal {

// Whether the C stream fd is a terminal, for output meant only for people.
bool isTerminal(int fd);

// The C stream fd opened for writing UTF-8 text or bytes. To a file or a
// pipe the bytes pass as they are (Windows would otherwise turn each line
// end into CR LF, so that JSON on the standard output would differ from the
// same JSON in a file). To a Windows console the text is written as the
// console's own characters, whatever its code page.
std::unique_ptr<QIODevice> openOutput(int fd, QIODevice::OpenMode mode);

// The C stream fd opened for reading bytes as they are.
std::unique_ptr<QIODevice> openInput(int fd);

} // namespace Terminal

} // namespace mobrex
