/*
 * Runs the program's command line. A static table of Command entries holds each command's name,
 * help texts, options, file-count limits, required option and run function. RunMobrexMap handles
 * program-level help and --version first, then looks up the first word in the table. It parses the
 * rest against that command's options plus --help, checks the file count and the required option,
 * and only then calls the run function. Every usage fault prints one line on the error console and
 * returns ExitStatus::Failure.
 */
#include "mobrexmap.h"

#include "arguments.h"
#include "commands.h"
#include "mappicture.h"
#include "printablename.h"

#include <QString>

namespace mobrex {

namespace {

const QString Program = QStringLiteral("mobrex-map");

struct Command
{
    QString name;
    QString usage;   // the words after the command's name
    QString summary; // one line for the program's help
    QString help;    // what follows the usage line in the command's help
    QList<Arguments::Option> options;
    // maximumFiles -1 means no upper limit: RunMobrexMap checks the maximum only when it is not
    // negative, as info and check use it.
    qsizetype minimumFiles = 1;
    qsizetype maximumFiles = 1;
    // The command refuses to run without this option, even though the parser accepts it as
    // optional.
    QString requiredOption; // the option the command cannot run without, if any
    // Gets the parsed arguments and the console; its return value is the program's exit status.
    int (*run)(const Arguments &, Console &) = nullptr;
};

// Shared by to-json, from-json, render and transform: long name "output", short -o, and a value
// expected, as "--tilelist FILE" is declared with true and "--json" with false.
const Arguments::Option OutputOption{QStringLiteral("output"), QLatin1Char('o'), true};

const QList<Command> &commands()
{
    // A function-local static, built once on first use and kept for the program's life, so
    // findCommand can return pointers into it. The render help's %1 is filled with MaxScale at
    // that time. from-json, render and transform require --output; to-json accepts it but writes
    // the standard output without it.
    static const QList<Command> list = {
        {QStringLiteral("info"), QStringLiteral("[--tilelist FILE] FILE..."),
         QStringLiteral("every value of race map files, with its meaning"),
         QStringLiteral("Shows every value of each race map: its level from the file name, the race height as\n"
                        "the editor shows it, the colour in hex, the ground type by name, the cells and the\n"
                        "flags in order, and the values the editor would change or keep as it opens the map.\n"
                        "\n"
                        "  --tilelist FILE  also the tileset entry the editor would select, from FILE\n"
                        "                   (the editor's tilelist.txt)\n"
                        "\n"
                        "Writes nothing. Exit status 0, or 2 when a file cannot be read.\n"),
         {{QStringLiteral("tilelist"), QChar(), true}}, 1, -1, QString(), &RunInfo},
        {QStringLiteral("check"), QStringLiteral("[--json] PATH..."),
         QStringLiteral("whether the editor opens race maps as they are"),
         QStringLiteral("Checks each file, and every Race*.Map (any case) under each folder and its sub-folders:\n"
                        "\"ok\", why the file cannot be read, or each value that the editor changes or keeps as\n"
                        "it opens the map, one per line, in the words of its \"Opened With Changes\" message,\n"
                        "and what it leaves out of the file (a flag count field below 0, bytes after the last flag).\n"
                        "\n"
                        "  --json  a report for programs instead (see docs/json.md)\n"
                        "\n"
                        "Writes nothing. Exit status 0 when every map is fine, 1 when the editor would change,\n"
                        "keep or leave out something of some, 2 when some cannot be read (2 before 1).\n"),
         {{QStringLiteral("json"), QChar(), false}}, 1, -1, QString(), &RunCheck},
        {QStringLiteral("to-json"), QStringLiteral("FILE [-o OUT]"),
         QStringLiteral("a race map as JSON"),
         QStringLiteral("Writes the race map FILE as JSON (see docs/json.md) to OUT, or to the standard output.\n"
                        "The JSON holds the file's values as they are; a value the editor rounds as it reads it\n"
                        "goes in as the editor reads it, with a warning naming it.\n"
                        "\n"
                        "  -o, --output OUT  the JSON file to write, replaced only once it is complete\n"
                        "\n"
                        "FILE - reads the standard input.\n"),
         {OutputOption}, 1, 1, QString(), &RunToJson},
        {QStringLiteral("from-json"), QStringLiteral("JSON -o OUT"),
         QStringLiteral("a race map from its JSON"),
         QStringLiteral("Writes the race map that the JSON file holds to OUT, as the editor saves it. Refuses\n"
                        "JSON that is not valid, lacks a field or has one too many, a value outside its 16-bit\n"
                        "field, fewer than 2 or more than 64 flags, or a key given twice in one object, naming\n"
                        "the JSON path of each fault.\n"
                        "\n"
                        "  -o, --output OUT  the race map file to write, replaced only once it is complete;\n"
                        "                    - writes the standard output\n"
                        "\n"
                        "JSON - reads the standard input: to-json A.Map | from-json - -o B.Map copies a map.\n"),
         {OutputOption}, 1, 1, QStringLiteral("output"), &RunFromJson},
        {QStringLiteral("render"), QStringLiteral("FILE -o OUT.png [--scale N] [--numbers]"),
         QStringLiteral("a picture of a race map's grid"),
         QStringLiteral("Draws the grid of the race map FILE as the editor shows it, as a PNG picture.\n"
                        "\n"
                        "  -o, --output OUT  the PNG file to write, replaced only once it is complete;\n"
                        "                    - writes the standard output\n"
                        "  --scale N         every pixel as N x N pixels, N from 1 to %1 (1: 320 x 320)\n"
                        "  --numbers         each flag's number in its ring\n")
             .arg(MapPicture::MaxScale),
         {OutputOption, {QStringLiteral("scale"), QChar(), true}, {QStringLiteral("numbers"), QChar(), false}}, 1, 1,
         QStringLiteral("output"), &RunRender},
        {QStringLiteral("transform"), QStringLiteral("FILE -o OUT (--flip WAY | --rotate WAY | --shift DX,DY)"),
         QStringLiteral("a race map mirrored, turned or shifted"),
         QStringLiteral("Writes the race map FILE to OUT with its whole grid and every flag on it mirrored, turned\n"
                        "by 90 degrees or shifted by whole cells, as the editor's Select tool does with the whole\n"
                        "grid selected. The route keeps its order; every other value stays as FILE has it.\n"
                        "\n"
                        "  --flip WAY        left-right or top-bottom\n"
                        "  --rotate WAY      clockwise or counter-clockwise\n"
                        "  --shift DX,DY     DX cells to the right and DY down (negative: left, up)\n"
                        "  -o, --output OUT  the race map file to write, replaced only once it is complete;\n"
                        "                    - writes the standard output\n"
                        "\n"
                        "Refuses, writing nothing, a transform that would put a flag on cell (0, 0) (where a\n"
                        "flag is deleted), push a flag or a cell other than 0 off the grid (cells of 0 pushed\n"
                        "off are dropped), or put a flag on the cell of the flag before or after it. A flag\n"
                        "off the grid in FILE stays where it is.\n"
                        "\n"
                        "FILE - reads the standard input. Exit status 0, 1 for a refusal, 2 when a file cannot\n"
                        "be read or written.\n"),
         {OutputOption, {QStringLiteral("flip"), QChar(), true}, {QStringLiteral("rotate"), QChar(), true},
          {QStringLiteral("shift"), QChar(), true}},
         1, 1, QStringLiteral("output"), &RunTransform},
    };
    return list;
}

// Exact, case-sensitive byte comparison with the first word; returns null for an unknown name.
const Command *findCommand(const QByteArray &name)
{
    for (const Command &c : commands()) {
        if (c.name.toLatin1() == name)
            return &c;
    }
    return nullptr;
}

// Lists the commands in table order, each name padded to 11 columns so the summaries line up.
QString programHelp()
{
    QString text = QStringLiteral("Usage: %1 COMMAND [OPTIONS] FILE...\n"
                                  "\n"
                                  "Reads, checks, converts, draws and transforms the race map files of the Mobrex editor,\n"
                                  "with the editor's own reader, writer, checks, drawing and region edits.\n"
                                  "\n"
                                  "Commands:\n")
                       .arg(Program);
    for (const Command &c : commands())
        text += QStringLiteral("  %1%2\n").arg(c.name.leftJustified(11), c.summary);
    text += QStringLiteral("\n"
                           "  %1 COMMAND --help   the options of a command\n"
                           "  %1 --version        the version\n"
                           "\n"
                           "Exit status: 0 when all went well, 2 on bad usage, a file that cannot be read or\n"
                           "written, or a report that standard output does not take; check gives 1 when the\n"
                           "editor would change, keep or leave out something of a map, transform when it refuses.\n")
                .arg(Program);
    return text;
}

QString commandHelp(const Command &c)
{
    return QStringLiteral("Usage: %1 %2 %3\n\n").arg(Program, c.name, c.usage) + c.help;
}

// With a command, the prefix names it in both places, e.g. "mobrex-map check: no file was named
// (see mobrex-map check --help)".
int usageError(Console &console, const QString &command, const QString &what)
{
    const QString prefix = command.isEmpty() ? Program : Program + QLatin1Char(' ') + command;
    console.message(QStringLiteral("%1: %2 (see %1 --help)").arg(prefix, what));
    return ExitStatus::Failure;
}

} // namespace

// Decided before any parsing and before Qt starts, since the application object must be chosen
// first: the first word must be "render" and the exact word "--numbers" must appear somewhere in
// the arguments.
bool NeedsGuiApplication(const QList<QByteArray> &arguments)
{
    return arguments.value(0) == "render" && arguments.contains("--numbers");
}

int RunMobrexMap(const QList<QByteArray> &arguments, Console &console)
{
    // value(0) gives an empty array when there are no arguments, so first can be taken before the
    // emptiness check.
    const QByteArray first = arguments.value(0);
    // With no command at all, the program help goes to the error stream and the run counts as a
    // failure.
    if (arguments.isEmpty()) {
        console.err << programHelp();
        console.err.flush();
        return ExitStatus::Failure;
    }
    if (first == "--help" || first == "-h" || first == "help") {
        // "help check" shows the command's help, "help" alone the program's, and "help nope" is a
        // usage error naming the unknown word.
        const Command *command = arguments.size() > 1 ? findCommand(arguments[1]) : nullptr;
        if (arguments.size() > 1 && !command)
            return usageError(console, QString(), QStringLiteral("unknown command \"%1\"").arg(PrintableName(arguments[1])));
        // Asked-for help goes to the standard output with ExitStatus::Ok.
        console.out << (command ? commandHelp(*command) : programHelp());
        console.out.flush();
        return ExitStatus::Ok;
    }
    if (first == "--version") {
        console.out << Program << ' ' << QStringLiteral(MOBREX_VERSION) << '\n';
        console.out.flush();
        return ExitStatus::Ok;
    }
    const Command *command = findCommand(first);
    if (!command)
        return usageError(console, QString(), QStringLiteral("unknown command \"%1\"").arg(PrintableName(first)));

    // --help and -h are added to every command's options, so no table entry has to declare them.
    QList<Arguments::Option> options = command->options;
    options.append({QStringLiteral("help"), QLatin1Char('h'), false});
    Arguments args;
    // The command's name is left out of what is parsed; only the words after it are read as
    // options and files.
    if (!args.parse(arguments.mid(1), options))
        return usageError(console, command->name, args.errorString());
    // Help is checked before the file count and the required option, so "render --help" shows help
    // even though FILE and -o are absent.
    if (args.isSet(QStringLiteral("help"))) {
        console.out << commandHelp(*command);
        console.out.flush();
        return ExitStatus::Ok;
    }
    const qsizetype files = args.positional().size();
    if (files < command->minimumFiles)
        return usageError(console, command->name, QStringLiteral("no file was named"));
    // For render with a.map and b.map: two files against a maximum of 1, and value(1) names
    // "b.map", giving "one file at a time, not 2 ("b.map" is one too many)".
    if (command->maximumFiles >= 0 && files > command->maximumFiles)
        return usageError(console, command->name,
                          QStringLiteral("one file at a time, not %1 (\"%2\" is one too many)").arg(files).arg(PrintableName(args.positional().value(command->maximumFiles))));
    // Checked last, so a missing file is reported before a missing required option.
    if (!command->requiredOption.isEmpty() && !args.isSet(command->requiredOption))
        return usageError(console, command->name, QStringLiteral("the option --%1 is needed").arg(command->requiredOption));
    // Only reached once the arguments fit the command's declared shape; everything else is left to
    // the command.
    return command->run(args, console);
}

} // namespace mobrex
