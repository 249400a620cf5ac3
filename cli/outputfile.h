#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mobrex {

// Checks that an output may go to path: it is no folder, pipe or device,
// and no input of the command (the same file under any name). Returns an
// empty text when it may, else the reason naming the file.
QString CheckOutputPath(const QString &path, const QStringList &inputs);

// The output itself is written with SaveFileBytes, the editor's safe save.

} // namespace mobrex
