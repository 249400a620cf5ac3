#include "mobrexmap.h"
#include "programstart.h"
#include "terminal.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QFileDevice>
#include <QTextStream>

#include <memory>

namespace {

// The C runtime's descriptors of the standard streams.
constexpr int StdIn = 0;
constexpr int StdOut = 1;
constexpr int StdErr = 2;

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

    // File names byte for byte, wildcards expanded as the system's programs
    // get them.
    const QList<QByteArray> arguments = mobrex::ProgramStart::arguments(argc, argv);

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
        // That platform reads its fonts from one folder, on Windows from
        // none of the system's unless told: without them every digit is an
        // empty box.
        const QString fonts = mobrex::ProgramStart::fontsFolder();
        if (!fonts.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR"))
            qputenv("QT_QPA_FONTDIR", fonts.toUtf8());
        app = std::make_unique<QGuiApplication>(qtArgc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(qtArgc, argv);
    }

    const std::unique_ptr<QIODevice> outDevice = mobrex::Terminal::openOutput(StdOut, {});
    const std::unique_ptr<QIODevice> errDevice = mobrex::Terminal::openOutput(StdErr, QIODevice::Unbuffered);
    QTextStream out(outDevice.get());
    QTextStream err(errDevice.get());
    const std::unique_ptr<QIODevice> inDevice = mobrex::Terminal::openInput(StdIn);
    mobrex::Console console{out, err, mobrex::Terminal::isTerminal(StdOut), mobrex::Terminal::isTerminal(StdErr),
                            inDevice.get(), outDevice.get()};
    const int status = mobrex::RunMobrexMap(arguments, console);
    out.flush();
    // A report that did not reach its reader (a full disk, a closed pipe
    // the program was not ended by) is a failure, for every command.
    // A Windows console takes what it is given, or says so by the stream.
    auto *outFile = qobject_cast<QFileDevice *>(outDevice.get());
    const bool flushed = !outFile || (outFile->flush() && outFile->error() == QFileDevice::NoError);
    if (out.status() != QTextStream::Ok || !flushed) {
        err << "mobrex-map: standard output: cannot be written: " << outDevice->errorString() << '\n';
        err.flush();
        return mobrex::ExitStatus::Failure;
    }
    err.flush();
    return status;
}
