/*
 * Checks where a command's output may go and then writes it there. CheckOutputPath turns a system
 * path into an OutputPath and refuses an empty name, a name no QString holds, a folder, pipe or
 * device, and any of the inputs. ReadMapForOutput reads the map before it checks the output, so a
 * bad input is reported first. WriteOutput sends the bytes to the standard output or through
 * SaveFileBytes, and puts the displayed name into the error in place of Qt's name.
 */
#include "outputfile.h"

#include "hostsystem.h"
#include "inputfile.h"
#include "mapfile.h"
#include "systempath.h"

#include <QDir>

namespace mobrex {

OutputPath CheckOutputPath(const QByteArray &path, const QList<QByteArray> &inputs)
{
    OutputPath output;
    output.displayName = SystemPath::display(path);
    const QString &name = output.displayName;
    // refuse sets errorString on the shared output, so the copy it returns tests false, while
    // displayName stays set for the caller's message.
    auto refuse = [&](const QString &why) {
        output.errorString = why;
        return output;
    };
    if (path.isEmpty())
        return refuse(QStringLiteral("No output file name was given."));
    // "-" is returned before any file check, so it is never compared against the inputs and has no
    // fileName.
    if (path == "-") {
        output.displayName = QStringLiteral("the standard output");
        output.standardOutput = true;
        return output;
    }
    const std::optional<QString> fileName = SystemPath::fileName(path);
    if (!fileName)
        return refuse(name + QStringLiteral(": the output cannot be written under this name, which is not valid UTF-8; "
                                            "name another file"));
    output.fileName = *fileName;

    // A file that is not there yet is nobody's input.
    const HostSystem::FileKind kind = HostSystem::kindOf(path);
    if (kind == HostSystem::FileKind::Missing)
        return output;
    if (const QString text = HostSystem::notWantedKindText(kind, QStringLiteral("a file")); !text.isEmpty())
        return refuse(name + QStringLiteral(": ") + text + QStringLiteral("; the output goes only to a file"));
    for (const QByteArray &input : inputs) {
        // When sameFile cannot decide and gives no value, the two count as different files, so
        // only a proven match is refused.
        if (HostSystem::sameFile(input, path).value_or(false))
            return refuse(name + QStringLiteral(": this is the input file; the output goes to another file"));
    }
    return output;
}

std::optional<MapAndOutput> ReadMapForOutput(const QByteArray &file, const QString &displayName,
                                             const QByteArray &outputPath, Console &console)
{
    const MapFileResult read = InputFile::readMap(file, displayName, console);
    if (!read) {
        console.message(read.errorString);
        return std::nullopt;
    }
    // The output is checked only against this one input file.
    OutputPath output = CheckOutputPath(outputPath, {file});
    if (!output) {
        console.message(output.errorString);
        return std::nullopt;
    }
    return MapAndOutput{*read.map, std::move(output)};
}

QString WriteOutput(const OutputPath &output, const QByteArray &bytes, Console &console)
{
    if (output.standardOutput) {
        // console.out is flushed first, so whatever it holds comes out before these bytes, which
        // go straight to bytesOut.
        console.out.flush();
        if (!console.bytesOut || console.bytesOut->write(bytes) != bytes.size())
            return QStringLiteral("The output could not be written to the standard output.");
        return QString();
    }
    QString error = SaveFileBytes(output.fileName, bytes);
    // The writer names the file as Qt holds it; messages show it escaped.
    const QString raw = QDir::toNativeSeparators(output.fileName);
    // Only an error that begins with the raw name and a colon is rewritten. For example,
    // "C:\maps\a.png: ..." keeps its text after the colon, with the escaped display name in front.
    // Any other error passes through unchanged.
    if (error.startsWith(raw + QLatin1Char(':')))
        error.replace(0, raw.size(), output.displayName);
    return error;
}

} // namespace mobrex
