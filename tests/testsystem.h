#pragma once

#include <QString>

namespace mobrex {

// What the tests make on disk where POSIX systems and Windows differ, one
// implementation per system (testsystem_posix.cpp, testsystem_windows.cpp).
// A test that exists on one system only lives in a file named
// *_posix_test.cpp or *_windows_test.cpp, which the build takes on that
// system alone; every other test file is the same on both.
namespace TestSystem {

// Whether the tests can make symbolic links: Windows asks for rights that a
// user seldom has, and Qt makes shortcuts there instead.
bool makesSymbolicLinks();

// A name of a device that never ends when read, that every system has.
QString endlessDevice();

// Makes a symbolic link named path to endlessDevice(); false where the
// system makes no such link.
bool linkToEndlessDevice(const QString &path);

// Makes a named pipe named path; false where the system has none in its
// folders.
bool makeNamedPipe(const QString &path);

} // namespace TestSystem

} // namespace mobrex
