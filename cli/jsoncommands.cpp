#include "commands.h"

#include "inputfile.h"
#include "mapfile.h"
#include "mapjson.h"
#include "outputfile.h"

namespace mobrex {

int RunToJson(const Arguments &args, Console &console)
{
    const QString file = args.positional().value(0);
    // The whole file: the bytes after the last flag are named in a note.
    const InputFile in = InputFile::read(file);
    const MapFileResult read = in ? ReadMapFile(in.bytes, file) : MapFileResult{std::nullopt, in.errorString};
    if (!read) {
        console.message(read.errorString);
        return ExitStatus::Failure;
    }
    const QByteArray json = MapJson::write(*read.map);

    const QString output = args.value(QStringLiteral("output"));
    if (args.isSet(QStringLiteral("output"))) {
        if (const QString error = CheckOutputPath(output, {file}); !error.isEmpty()) {
            console.message(error);
            return ExitStatus::Failure;
        }
    }
    for (const QString &note : MapJson::readingNotes(in.bytes, *read.map, file))
        console.message(QStringLiteral("warning: ") + note);

    if (!args.isSet(QStringLiteral("output"))) {
        console.out << QString::fromLatin1(json);
        console.out.flush();
        return ExitStatus::Ok;
    }
    if (const QString error = SaveFileBytes(output, json); !error.isEmpty()) {
        console.message(error);
        return ExitStatus::Failure;
    }
    return ExitStatus::Ok;
}

int RunFromJson(const Arguments &args, Console &console)
{
    const QString file = args.positional().value(0);
    const QString output = args.value(QStringLiteral("output"));
    const InputFile in = InputFile::read(file);
    if (!in) {
        console.message(in.errorString);
        return ExitStatus::Failure;
    }
    const MapJson::ReadResult read = MapJson::read(in.bytes, file);
    if (!read) {
        for (const QString &error : read.errors)
            console.message(error);
        return ExitStatus::Failure;
    }
    QString error = CheckOutputPath(output, {file});
    if (error.isEmpty())
        error = SaveMapFile(output, *read.map);
    if (!error.isEmpty()) {
        console.message(error);
        return ExitStatus::Failure;
    }
    return ExitStatus::Ok;
}

} // namespace mobrex
