/*
 * Runs to-json and from-json, which convert one race map between its binary form and JSON. Both
 * take the first positional word as a path, or "-" for the standard input, report any read, parse
 * or output error as a message and return Failure. to-json writes to the report stream unless
 * --output is set; from-json always goes through the output path.
 */
#include "commands.h"

#include "inputfile.h"
#include "mapfile.h"
#include "mapjson.h"
#include "outputfile.h"
#include "systempath.h"

namespace mobrex {

int RunToJson(const Arguments &args, Console &console)
{
    // With no positional word this gives an empty path, which InputFile reports as no file name
    // given.
    const QByteArray file = args.positional().value(0);
    const QString name = file == "-" ? QStringLiteral("the standard input") : SystemPath::display(file);
    // The whole file: the bytes after the last flag are named in a note.
    const InputFile in = InputFile::readOrStandardInput(file, name, InputFile::MaxSize, console);
    const MapFileResult read = in ? ReadMapFile(in.bytes, name) : MapFileResult{std::nullopt, in.errorString};
    if (!read) {
        console.message(read.errorString);
        return ExitStatus::Failure;
    }
    const QByteArray json = MapJson::write(*read.map);

    OutputPath output;
    if (args.isSet(QStringLiteral("output"))) {
        // The output path is checked before any warning is written, so a bad path fails with just
        // its own message.
        output = CheckOutputPath(args.path(QStringLiteral("output")), {file});
        if (!output) {
            console.message(output.errorString);
            return ExitStatus::Failure;
        }
    }
    // Notes are written only once the map has been read and the output accepted.
    for (const QString &note : MapJson::readingNotes(in.bytes, *read.map, name))
        console.message(QStringLiteral("warning: ") + note);

    if (!args.isSet(QStringLiteral("output"))) {
        console.out << QString::fromLatin1(json);
        console.out.flush();
        return ExitStatus::Ok;
    }
    if (const QString error = WriteOutput(output, json, console); !error.isEmpty()) {
        console.message(error);
        return ExitStatus::Failure;
    }
    return ExitStatus::Ok;
}

int RunFromJson(const Arguments &args, Console &console)
{
    const QByteArray file = args.positional().value(0);
    const QString name = file == "-" ? QStringLiteral("the standard input") : SystemPath::display(file);
    const InputFile in = InputFile::readOrStandardInput(file, name, InputFile::MaxSize, console);
    if (!in) {
        console.message(in.errorString);
        return ExitStatus::Failure;
    }
    const MapJson::ReadResult read = MapJson::read(in.bytes, name);
    if (!read) {
        for (const QString &error : read.errors)
            console.message(error);
        return ExitStatus::Failure;
    }
    // The JSON reader takes 2 to 64 flags only, as the editor saves them.
    const OutputPath output = CheckOutputPath(args.path(QStringLiteral("output")), {file});
    // The map is encoded only when the output path was accepted; otherwise that path's error is
    // reported.
    const QString error = output ? WriteOutput(output, EncodeMapFile(*read.map), console) : output.errorString;
    if (!error.isEmpty()) {
        console.message(error);
        return ExitStatus::Failure;
    }
    return ExitStatus::Ok;
}

} // namespace mobrex
