#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace mobrex {

// A file named on the command line is carried as its system path (see
// HostSystem), the bytes the system takes, from the command line to the
// open. Qt's file names are QStrings and cannot hold every such name, so
// they are made only where a file is written, and only when they name the
// same file.
namespace SystemPath {

// The path as messages and reports show it: escaped by PrintableName, with
// the system's separators.
QString display(const QByteArray &path);

// The path as Qt's file classes take it, or nothing when no QString names
// exactly this file (on Linux, a name that is not valid UTF-8).
std::optional<QString> fileName(const QByteArray &path);

} // namespace SystemPath

} // namespace mobrex
