#pragma once

#include "console.h"
#include "mapfile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace mobrex {

// Where an output goes: the Qt file name that the safe save writes to, or
// why the output may not go there.
struct OutputPath
{
    QString fileName;
    QString displayName;
    QString errorString;
    bool standardOutput = false; // "-": the bytes go to the standard output

    explicit operator bool() const { return errorString.isEmpty(); }
};

// Checks that an output may go to path (a system path): "-" is the standard
// output; else it is no folder,
// pipe or device, no input of the command (the same file under any name),
// and a name the writing can take: the file is written through a Qt file
// name, and a name that no QString holds (not valid UTF-8 on Linux) is
// refused rather than written under another name.
OutputPath CheckOutputPath(const QByteArray &path, const QList<QByteArray> &inputs);

// Writes bytes to the checked output with SaveFileBytes, the editor's safe
// save, or to the console's standard output; empty on success, else the
// error naming the file as messages show it.
QString WriteOutput(const OutputPath &output, const QByteArray &bytes, Console &console);

// What a command that makes one output from one race map starts from: the
// map that file names ("-": the standard input) and the output it writes,
// both checked before anything is made. Nothing when either fails, and why
// is said on the console.
struct MapAndOutput
{
    MapFile map;
    OutputPath output;
};
std::optional<MapAndOutput> ReadMapForOutput(const QByteArray &file, const QString &displayName,
                                             const QByteArray &outputPath, Console &console);

} // namespace mobrex
