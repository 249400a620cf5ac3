/*
 * Renders a race map to a PNG file. It reads --scale and --numbers, then reads the map and checks
 * the output. MapPicture draws the picture, which is encoded in memory and then written.
 */
#include "commands.h"

#include "inputfile.h"
#include "mapfile.h"
#include "mappicture.h"
#include "outputfile.h"
#include "printablename.h"
#include "systempath.h"

#include <QBuffer>
#include <QGuiApplication>

namespace mobrex {

int RunRender(const Arguments &args, Console &console)
{
    const QByteArray file = args.positional().value(0);
    const QString name = SystemPath::display(file);
    const bool numbers = args.isSet(QStringLiteral("numbers"));

    // Without --scale the picture is drawn at scale 1. A value that is not a whole number from 1
    // to MaxScale fails before any file is read, for example "0" or "2x".
    int scale = 1;
    if (args.isSet(QStringLiteral("scale"))) {
        bool ok = false;
        scale = args.value(QStringLiteral("scale")).toInt(&ok);
        if (!ok || scale < 1 || scale > MapPicture::MaxScale) {
            console.message(QStringLiteral("mobrex-map render: --scale takes a whole number from 1 to %1, not \"%2\"")
                                .arg(MapPicture::MaxScale)
                                .arg(PrintableName(args.path(QStringLiteral("scale")))));
            return ExitStatus::Failure;
        }
    }
    // Text needs the fonts of a GUI application; main makes one for --numbers.
    if (numbers && !qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        console.message(QStringLiteral("mobrex-map render: --numbers needs a QGuiApplication"));
        return ExitStatus::Failure;
    }

    const std::optional<MapAndOutput> io = ReadMapForOutput(file, name, args.path(QStringLiteral("output")), console);
    if (!io)
        return ExitStatus::Failure;

    const QImage picture = MapPicture::render(io->map, scale, numbers);
    // The PNG is built in memory first, so WriteOutput gets the whole bytes and nothing is written
    // when encoding fails.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) {
        console.message(QStringLiteral("mobrex-map render: the picture could not be encoded as PNG"));
        return ExitStatus::Failure;
    }
    if (const QString error = WriteOutput(io->output, png, console); !error.isEmpty()) {
        console.message(error);
        return ExitStatus::Failure;
    }
    return ExitStatus::Ok;
}

} // namespace mobrex
