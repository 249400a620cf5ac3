#include "drawnstyle.h"
#include "gamefolder.h"
#include "hostsystem.h"
#include "mainform.h"
#include "qtservices.h"
#include "recoverysession.h"
#include "startuptext.h"
#include "startupwarmup.h"
#include "windowslot.h"
#include "ximagetransfer.h"

#include <QApplication>
#include <QScreen>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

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
                                                    "The game folder holds tilelist.txt and vezzo.exe. At start-up it is --game-dir,\n"
                                                    "else the folder of MAP when it holds either, else the working directory when\n"
                                                    "it holds either, else the game folder of the last run. A map opened later\n"
                                                    "from a folder that holds either makes that folder the game folder. The game\n"
                                                    "folder last in use is remembered for the next start."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption gameDir(QStringLiteral("game-dir"),
                                     QStringLiteral("The game's folder, which holds tilelist.txt and vezzo.exe; it wins over "
                                                    "every other choice and is remembered."),
                                     QStringLiteral("DIR"));
    parser.addOption(gameDir);
    parser.addPositionalArgument(QStringLiteral("MAP"), QStringLiteral("A race map to open (RaceN.Map)."), QStringLiteral("[MAP]"));

    Options options;
    if (!parser.parse(arguments)) {
        mobrex::StartUpText::showError(QStringLiteral("mobrex: %1\n\n%2").arg(parser.errorText(), parser.helpText()));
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
        mobrex::StartUpText::show(parser.helpText());
        options.exit = true;
        return options;
    }
    if (parser.isSet(version)) {
        mobrex::StartUpText::show(QStringLiteral("mobrex %1\n").arg(QCoreApplication::applicationVersion()));
        options.exit = true;
        return options;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1) {
        mobrex::StartUpText::showError(QStringLiteral("mobrex: one map at most, not %1\n").arg(positional.size()));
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
        mobrex::StartUpText::showError(QStringLiteral("mobrex: %1\n").arg(folder.error));
        return 2;
    }
    if (folder.folder && !QDir::setCurrent(*folder.folder)) {
        mobrex::StartUpText::showError(
            QStringLiteral("mobrex: cannot change to the game folder %1\n").arg(QDir::toNativeSeparators(*folder.folder)));
        return 2;
    }

    QApplication app(argc, argv);
    // Before any widget: the toolbar asks the style for its extension arrow
    // as it is made.
    QApplication::setStyle(new mobrex::DrawnStyle);
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.mobrex.Mobrex"));
    warmUp.applicationReady();
    mobrex::QtServices services;
    // A folder named on the command line is taken as it is; the working
    // directory gives way to the game folder of the last run when it holds
    // neither the tileset list nor the game.
    mobrex::MainForm form(services, QStringLiteral("tilelist.txt"), nullptr, QString(),
                          folder.folder ? mobrex::GameFolderSwitch::StartFolder::Named : mobrex::GameFolderSwitch::StartFolder::Working);
    // The unsaved map of an editor that closed or died comes back unless a
    // map was asked for; this editor's own is kept from here on.
    mobrex::RecoverySession recovery(form, mobrex::RecoveryKeeper::defaultFolder());
    recovery.start(options.map);
    recovery.writeOnEveryWayOut();
    // A second editor opens beside the first, not over it.
    const mobrex::WindowSlot slot(mobrex::WindowSlot::defaultFolder());
    const QRect screen = form.screen()->availableGeometry();
    if (slot.number() > 0)
        form.move(mobrex::WindowSlot::placeInside(
            QRect(screen.center() - QPoint(form.width(), form.height()) / 2 + slot.offset(), form.size()), screen));
    form.show();
    // The system's place, or the slot's before the frame was known, can cut
    // the window at a large scale on a small screen: it is moved in, frame
    // and all.
    const QRect frame = form.frameGeometry();
    if (const QPoint inside = mobrex::WindowSlot::placeInside(frame, screen); inside != frame.topLeft())
        form.move(inside);
    return app.exec();
}
