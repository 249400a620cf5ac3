#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mobrex {

// Checks that an output may go to path: it is no folder, pipe or device,
// and no input of the command (the same file under any name). Returns an
// empty text when it may, else the reason naming the file.
QString CheckOutputPath(const QString &path, const QStringList &inputs);

// Writes bytes to path through a new file that takes the old one's place
// only once everything is written, so a failed write leaves the old file
// whole; where the folder takes no new file, the file is written in place.
// Returns an empty text on success, else the error naming the file.
QString WriteOutputFile(const QString &path, const QByteArray &bytes);

} // namespace mobrex
