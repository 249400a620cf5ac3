#include "gamefolder.h"
#include "hostsystem.h"
#include "mainform.h"
#include "qtservices.h"
#include "recoverysession.h"
#include "startupwarmup.h"
#include "ximagetransfer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <optional>

namespace {

// What the command line asks for. Read before the application object is
// made, so that --help and --version need no display.
struct Options
{
    QString map;
    std::optional<QString> gameDir;
    bool exit = false;
    int status = 0;
};

Options parseOptions(int argc, char **argv)
{
    QStringList arguments;
    for (const QByteArray &word : mobrex::HostSystem::commandLine(argc, argv))
        arguments << mobrex::HostSystem::fileName(word);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Mobrex, the level editor for the race maps of vezzo.\n"
                                                    "Reads tilelist.txt from the working directory, the game's folder."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption gameDir(QStringLiteral("game-dir"),
                                     QStringLiteral("The game's folder, which holds tilelist.txt and vezzo.exe. Without it, the "
                                                    "folder of MAP when it holds tilelist.txt, else the working directory."),
                                     QStringLiteral("DIR"));
    parser.addOption(gameDir);
    parser.addPositionalArgument(QStringLiteral("MAP"), QStringLiteral("A race map to open (RaceN.Map)."), QStringLiteral("[MAP]"));

    Options options;
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "mobrex: %s\n\n%s", qPrintable(parser.errorText()), qPrintable(parser.helpText()));
        options.exit = true;
        options.status = 2;
        return options;
    }
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        // The parser names the program in the usage line after the
        // application object's first argument, so one is made for the help.
        int count = argc;
        if (parser.isSet(QStringLiteral("help-all"))) {
            // Qt's own options are listed by a GUI application; on the
            // offscreen platform it needs no display. process() prints and
            // exits.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            QApplication app(count, argv);
            parser.process(arguments);
        }
        QCoreApplication app(count, argv);
        std::fputs(qPrintable(parser.helpText()), stdout);
        options.exit = true;
        return options;
    }
    if (parser.isSet(version)) {
        std::printf("mobrex %s\n", qPrintable(QCoreApplication::applicationVersion()));
        options.exit = true;
        return options;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1) {
        std::fprintf(stderr, "mobrex: one map at most, not %lld\n", static_cast<long long>(positional.size()));
        options.exit = true;
        options.status = 2;
        return options;
    }
    // As a file dialog gives it: an absolute path.
    if (!positional.isEmpty())
        options.map = QFileInfo(positional.first()).absoluteFilePath();
    if (parser.isSet(gameDir))
        options.gameDir = parser.value(gameDir);
    return options;
}

} // namespace

int main(int argc, char **argv)
{
    // First, while no other thread can be reading the environment.
    mobrex::SendXImagesInRequests();
    QCoreApplication::setApplicationName(QStringLiteral("Mobrex"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MOBREX_VERSION));
    const Options options = parseOptions(argc, argv);
    if (options.exit)
        return options.status;
    mobrex::StartUpWarmUp warmUp;

    // The game folder becomes the working directory, where the editor reads
    // tilelist.txt and starts the game, before anything is read.
    const mobrex::GameFolderChoice folder =
        mobrex::ChooseGameFolder(options.gameDir, options.map.isEmpty() ? std::nullopt : std::optional<QString>(options.map));
    if (!folder.error.isEmpty()) {
        std::fprintf(stderr, "mobrex: %s\n", qPrintable(folder.error));
        return 2;
    }
    if (folder.folder && !QDir::setCurrent(*folder.folder)) {
        std::fprintf(stderr, "mobrex: cannot change to the game folder %s\n", qPrintable(QDir::toNativeSeparators(*folder.folder)));
        return 2;
    }

    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.mobrex.Mobrex"));
    warmUp.applicationReady();
    mobrex::QtServices services;
    mobrex::MainForm form(services, QStringLiteral("tilelist.txt"));
    // The unsaved map of an editor that closed or died comes back unless a
    // map was asked for; this editor's own is kept from here on.
    mobrex::RecoverySession recovery(form, mobrex::RecoveryKeeper::defaultFolder());
    recovery.start(options.map);
    recovery.writeOnEveryWayOut();
    form.show();
    return app.exec();
}
