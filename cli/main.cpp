#include "mobrexmap.h"
#include "systempath.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <memory>

#include <unistd.h>

namespace {

// Qt's own notes (a missing runtime folder, a font it substitutes) are of
// no use to the user of a command-line program and would mix with its
// messages; only a fatal error is let through.
void quietQtMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        QTextStream err(stderr);
        err << "mobrex-map: " << message << '\n';
    }
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(quietQtMessages);

    // Whether text is drawn shows in argv already: the words that decide it
    // are plain ASCII on every system.
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QByteArray(argv[i]);

    // Qt reads options of its own (-platform, -display, ...) from the
    // command line it is given; every word here is this program's, so Qt
    // is given the program's name alone.
    int qtArgc = 1;
    std::unique_ptr<QCoreApplication> app;
    if (mobrex::NeedsGuiApplication(arguments)) {
        // Text is drawn into a picture, never on a screen: no display is
        // needed, whatever the environment offers.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(qtArgc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(qtArgc, argv);
    }

    arguments = mobrex::SystemPath::arguments(argc, argv);

    QFile outFile;
    QFile errFile;
    outFile.open(STDOUT_FILENO, QIODevice::WriteOnly);
    errFile.open(STDERR_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    QTextStream out(&outFile);
    QTextStream err(&errFile);
    mobrex::Console console{out, err, ::isatty(STDOUT_FILENO) == 1, ::isatty(STDERR_FILENO) == 1};
    const int status = mobrex::RunMobrexMap(arguments, console);
    out.flush();
    err.flush();
    return status;
}
