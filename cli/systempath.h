#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace mobrex {

// A file named on the command line is carried as its "system path", the
// bytes the system takes, from the command line to the open: on Linux the
// bytes of argv as they are, so that a name that is not valid UTF-8 still
// names its file; on Windows the UTF-8 of the wide argument, which the
// opening code turns back into UTF-16. Qt's file names are QStrings and
// cannot hold every such name, so they are made only where a file is
// written, and only when they name the same file.
namespace SystemPath {

// The words after the program's name. On Windows this needs the
// application object.
QList<QByteArray> arguments(int argc, char **argv);

// The path as messages and reports show it: escaped by PrintableName, with
// the system's separators.
QString display(const QByteArray &path);

// The path as Qt's file classes take it, or nothing when no QString names
// exactly this file (on Linux, a name that is not valid UTF-8).
std::optional<QString> fileName(const QByteArray &path);

// The system path of a Qt file name.
QByteArray fromFileName(const QString &fileName);

} // namespace SystemPath

} // namespace mobrex
