#include "mainform.h"
#include "qtservices.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

// What the command line asks for. Read before the application object is
// made, so that --help and --version need no display.
struct Options
{
    QString map;
    bool exit = false;
    int status = 0;
};

Options parseOptions(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Mobrex, the level editor for the race maps of vezzo.\n"
                                                    "Reads tilelist.txt from the working directory, the game's folder."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("MAP"), QStringLiteral("A race map to open (RaceN.Map)."), QStringLiteral("[MAP]"));

    Options options;
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "mobrex: %s\n\n%s", qPrintable(parser.errorText()), qPrintable(parser.helpText()));
        options.exit = true;
        options.status = 2;
        return options;
    }
    if (parser.isSet(help)) {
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
    return options;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Mobrex"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MOBREX_VERSION));
    const Options options = parseOptions(argc, argv);
    if (options.exit)
        return options.status;

    QApplication app(argc, argv);
    mobrex::QtServices services;
    mobrex::MainForm form(services, QStringLiteral("tilelist.txt"));
    if (!options.map.isEmpty())
        form.openAtStartup(options.map);
    form.show();
    return app.exec();
}
