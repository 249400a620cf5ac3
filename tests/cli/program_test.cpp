/*
 * Runs the mobrex-map program as a separate process and checks its exit status, standard output,
 * standard error and the files it leaves behind. The tests cover help and version, checking the
 * sample folder, the round trip from a map to JSON and back, "-" for the standard streams, drawing
 * with no display, independence from the locale, and refusals. Every refusal, whether of a bad
 * input or a usage mistake, is expected to exit with status 2, to name the file or option, and to
 * write no output file. BadInputs combines each command with each kind of bad input.
 */
#include "clitest.h"
#include "gridpicture.h"
#include "mapjson.h"

#include <QImage>

#include <gtest/gtest.h>

namespace mobrex {
namespace {

using clitest::Folder;
using clitest::validMap;
using clitest::runHere;
using clitest::runProgram;

TEST(Program, AnswersHelpAndVersion)
{
    const clitest::Run version = runProgram({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    // The whole standard output is compared, the line end included.
    EXPECT_EQ(version.out, QStringLiteral("mobrex-map 0.1\n"));

    const clitest::Run help = runProgram({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    for (const char *command : {"info", "check", "to-json", "from-json", "render"}) {
        // Each command's name is expected in the general help on a line starting with two spaces.
        EXPECT_TRUE(help.out.contains(QStringLiteral("\n  %1 ").arg(QLatin1String(command)))) << command;
        const clitest::Run own = runHere({QString::fromLatin1(command), QStringLiteral("--help")});
        EXPECT_EQ(own.status, 0);
        // Each command's own help begins with its usage line.
        EXPECT_TRUE(own.out.startsWith(QStringLiteral("Usage: mobrex-map %1 ").arg(QLatin1String(command)))) << own.out.toStdString();
    }

    // With no arguments, the usage goes to standard error with status 2 and nothing goes to
    // standard output.
    const clitest::Run nothing = runProgram({});
    EXPECT_EQ(nothing.status, 2);
    EXPECT_TRUE(nothing.err.startsWith(QLatin1String("Usage: mobrex-map COMMAND")));
    EXPECT_EQ(nothing.out, QString());
}

TEST(Program, ChecksTheSampleFolder)
{
    // Run from the sample folder's parent with a relative name, so the reported paths begin with
    // "sample/".
    const clitest::Run run = runProgram({QStringLiteral("check"), QStringLiteral("sample")}, {}, QStringLiteral(MOBREX_SAMPLE_DIR "/.."));
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // On Windows the expected paths use backslashes, as the program prints them.
    EXPECT_EQ(run.out, QDir::toNativeSeparators(QStringLiteral("sample/Race1.Map: ok\nsample/Race2.Map: ok\nsample/Race3.Map: ok\n"
                                                               "3 files: 3 ok, 0 with values the editor changes or keeps, 0 unreadable\n")));
    EXPECT_EQ(run.err, QString());
}

TEST(Program, ConvertsToJsonAndBackByteForByte)
{
    Folder folder;
    const QString map = clitest::samplePath(QStringLiteral("Race3.Map"));
    const QString json = folder.path(QStringLiteral("Race3.json"));
    const QString back = folder.path(QStringLiteral("Race3.Map"));
    const clitest::Run toJson = runProgram({QStringLiteral("to-json"), map, QStringLiteral("-o"), json});
    EXPECT_EQ(toJson.status, 0) << toJson.err.toStdString();
    EXPECT_EQ(toJson.out, QString());
    const clitest::Run fromJson = runProgram({QStringLiteral("from-json"), json, QStringLiteral("--output"), back});
    EXPECT_EQ(fromJson.status, 0) << fromJson.err.toStdString();
    // The map written back from JSON must match the sample file byte for byte.
    EXPECT_EQ(Folder::contents(back), Folder::contents(map));

    // To the standard output when no file is named, with the warnings apart.
    const QString odd = folder.write(QStringLiteral("Race4.Map"), validMap(3).f32(0, 2.5f).data);
    const clitest::Run stdoutJson = runProgram({QStringLiteral("to-json"), odd});
    EXPECT_EQ(stdoutJson.status, 0);
    // The warning goes to standard error only, so standard output stays exactly the JSON the
    // writer makes of the parsed map.
    EXPECT_EQ(stdoutJson.out.toUtf8(), MapJson::write(*ReadMapFile(Folder::contents(odd), odd).map));
    EXPECT_EQ(stdoutJson.err, QStringLiteral("warning: %1: race height: the file holds 2.5, which the editor reads as 2; the JSON holds 2\n").arg(odd));
}

// "-" is the standard input and output: JSON through a pipe comes back as
// the same map, and a picture or a map goes out byte for byte.
TEST(Program, TakesDashAsTheStandardStreams)
{
    // out is kept as raw bytes, since a map or a PNG on standard output is not text.
    struct Piped
    {
        // Stays -1 when the process does not finish within 30 seconds or does not exit normally.
        int status = -1;
        QByteArray out;
        QString err;
    };
    auto pipe = [](const QStringList &arguments, const QByteArray &input) {
        QProcess process;
        process.start(QStringLiteral(MOBREX_MAP_PROGRAM), arguments);
        process.write(input);
        // Closing the write channel gives the program the end of its input; without it a read of
        // "-" would wait.
        process.closeWriteChannel();
        Piped run;
        if (process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit)
            run = {process.exitCode(), process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
        return run;
    };
    const QString map = clitest::samplePath(QStringLiteral("Race3.Map"));
    const Piped json = pipe({QStringLiteral("to-json"), map}, {});
    // "-" as both the input and the output: the JSON goes in through the pipe and the map comes
    // out.
    const Piped back = pipe({QStringLiteral("from-json"), QStringLiteral("-"), QStringLiteral("-o"), QStringLiteral("-")}, json.out);
    EXPECT_EQ(back.status, 0) << back.err.toStdString();
    EXPECT_EQ(back.out, Folder::contents(map));
    const Piped png = pipe({QStringLiteral("render"), QStringLiteral("-"), QStringLiteral("-o"), QStringLiteral("-")}, Folder::contents(map));
    EXPECT_EQ(png.status, 0) << png.err.toStdString();
    // The PNG on standard output must decode to a picture GridPicture::Side pixels square.
    EXPECT_EQ(QImage::fromData(png.out, "PNG").size(), QSize(GridPicture::Side, GridPicture::Side));

    // Nothing on the standard input is no map, and says so.
    const Piped empty = pipe({QStringLiteral("from-json"), QStringLiteral("-"), QStringLiteral("-o"), QStringLiteral("-")}, {});
    EXPECT_EQ(empty.status, 2);
    // With no file name, the message names the standard input in its place.
    EXPECT_TRUE(empty.err.startsWith(QStringLiteral("the standard input"))) << empty.err.toStdString();
    EXPECT_EQ(empty.out, QByteArray());
}

TEST(Program, DrawsNumbersWithoutADisplay)
{
    Folder folder;
    const QString png = folder.path(QStringLiteral("map.png"));
    const clitest::Run run = runProgram({QStringLiteral("render"), clitest::samplePath(QStringLiteral("Race1.Map")), QStringLiteral("--numbers"),
                                         QStringLiteral("-o"), png},
                                        {QStringLiteral("QT_QPA_PLATFORM="), QStringLiteral("DISPLAY="), QStringLiteral("WAYLAND_DISPLAY=")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(QImage(png).size(), QSize(GridPicture::Side, GridPicture::Side));
}

TEST(Program, GivesTheSameOutputInAnotherLocale)
{
    const QString map = clitest::samplePath(QStringLiteral("Race2.Map"));
    const clitest::Run c = runProgram({QStringLiteral("info"), map}, {QStringLiteral("LC_ALL=C"), QStringLiteral("LANG=C")});
    const clitest::Run german = runProgram({QStringLiteral("info"), map}, {QStringLiteral("LC_ALL=de_DE.UTF-8"), QStringLiteral("LANG=de_DE.UTF-8")});
    EXPECT_EQ(c.status, 0);
    // Only the C run's status is checked; the German run's report must match it exactly.
    EXPECT_EQ(german.out, c.out);
}

TEST(Program, RefusesAPipeAndWritesNothing)
{
    Folder folder;
    const QString fifo = folder.fifo(QStringLiteral("Race7.Map"));
    // An empty path means this system cannot make a named pipe in a folder.
    if (fifo.isEmpty())
        GTEST_SKIP() << "named pipes in a folder exist on POSIX systems only";
    const QString png = folder.path(QStringLiteral("map.png"));
    const clitest::Run run = runProgram({QStringLiteral("render"), fifo, QStringLiteral("-o"), png});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, fifo + QStringLiteral(": this is a named pipe, not a file\n"));
    // The refused input leaves no output file behind.
    EXPECT_FALSE(QFileInfo::exists(png));
}

// Every command with every kind of bad input: a message naming the file,
// exit status 2, and nothing written.
struct BadInput
{
    const char *name;
    // Builds the bad input inside the folder and returns its path, or an empty string where named
    // pipes are not available.
    QString (*make)(const Folder &);
    const char *error;     // after the file's name
    // Differs from error only for NotAMap, where from-json reports invalid JSON and the map
    // readers report where the file ends.
    const char *jsonError; // the same for from-json, which reads JSON
};

const BadInput badInputs[] = {
    {"Missing", [](const Folder &f) { return f.path(QStringLiteral("Race1.Map")); }, ": the file does not exist", ": the file does not exist"},
    {"Folder", [](const Folder &f) { QDir().mkpath(f.path(QStringLiteral("Race2.Map"))); return f.path(QStringLiteral("Race2.Map")); },
     ": this is a folder, not a file", ": this is a folder, not a file"},
    {"Pipe", [](const Folder &f) { return f.fifo(QStringLiteral("Race3.Map")); }, ": this is a named pipe, not a file", ": this is a named pipe, not a file"},
    {"Device", [](const Folder &) { return clitest::EndlessDevice; }, ": this is a device, not a file", ": this is a device, not a file"},
    {"Huge", [](const Folder &f) {
         QFile file(f.path(QStringLiteral("Race4.Map")));
         file.open(QIODevice::WriteOnly);
         // 1 << 31 is 2147483648 bytes, the size the expected message quotes.
         file.resize(qint64(1) << 31);
         return f.path(QStringLiteral("Race4.Map"));
     },
     ": the file is 2147483648 bytes long, too large", ": the file is 2147483648 bytes long, too large"},
    {"NotAMap", [](const Folder &f) { return f.write(QStringLiteral("Race5.Map"), "PK\x03\x04 a zip file"); }, ": the file ends at byte", ": not valid JSON: "},
};

struct CommandCase
{
    const char *command;
    bool writes; // takes -o
};

// Combine makes every pair: 4 commands times 6 bad inputs gives 24 cases.
class BadInputs : public ::testing::TestWithParam<std::tuple<CommandCase, BadInput>> {};

TEST_P(BadInputs, AreNamedAndNothingIsWritten)
{
    const auto &[command, bad] = GetParam();
    Folder folder;
    const QString input = bad.make(folder);
    if (input.isEmpty())
        GTEST_SKIP() << "named pipes in a folder exist on POSIX systems only";
    const QString output = folder.path(QStringLiteral("out.file"));
    QStringList args{QString::fromLatin1(command.command), input};
    if (command.writes)
        args << QStringLiteral("-o") << output;
    const clitest::Run run = runHere(args);
    EXPECT_EQ(run.status, 2);
    // from-json reads JSON, so it gets the jsonError suffix.
    const bool json = std::string(command.command) == "from-json";
    EXPECT_TRUE(run.err.startsWith(input + QLatin1String(json ? bad.jsonError : bad.error))) << run.err.toStdString();
    EXPECT_EQ(run.out, QString());
    EXPECT_FALSE(QFileInfo::exists(output));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInputs,
                         ::testing::Combine(::testing::Values(CommandCase{"info", false}, CommandCase{"to-json", true}, CommandCase{"from-json", true},
                                                              CommandCase{"render", true}),
                                            ::testing::ValuesIn(badInputs)),
                         [](const auto &info) {
                             std::string command = std::get<0>(info.param).command;
                             // gtest case names may hold only letters, digits and underscores, so
                             // "to-json" becomes "tojson", as in "tojson_Missing".
                             std::erase(command, '-');
                             return command + "_" + std::get<1>(info.param).name;
                         });

// check reports them in its report, and takes a folder for a tree to walk.
TEST(BadInputs, CheckReportsThemOnItsOutput)
{
    // A fresh folder for each input, so one case's files cannot affect the next.
    for (const BadInput &bad : badInputs) {
        Folder folder;
        const QString input = bad.make(folder);
        if (input.isEmpty())
            continue; // no named pipes on this system
        const clitest::Run run = runHere({QStringLiteral("check"), input});
        EXPECT_EQ(run.status, 2) << bad.name;
        // check walks a folder instead of refusing it, so a folder with no Race*.Map gets its own
        // message.
        const QString error = std::string(bad.name) == "Folder" ? QStringLiteral(": the folder holds no race map file (Race*.Map)")
                                                                : QLatin1String(bad.error);
        // check puts each failure in its report on standard output, with status 2 and nothing on
        // standard error.
        EXPECT_TRUE(run.out.startsWith(input + error)) << run.out.toStdString();
        EXPECT_EQ(run.err, QString());
    }
}

TEST(BadInputs, FromJsonNamesEachFaultAndWritesNothing)
{
    Folder folder;
    // The JSON ends partway through an object.
    const QString json = folder.write(QStringLiteral("Race1.json"), "{ \"format\": 1, ");
    const QString map = folder.path(QStringLiteral("Race1.Map"));
    const clitest::Run run = runHere({QStringLiteral("from-json"), json, QStringLiteral("-o"), map});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.startsWith(json + QStringLiteral(": not valid JSON: "))) << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(map));
}

TEST(Usage, MistakesAreNamedWithExitStatusTwo)
{
    const QString map = clitest::samplePath(QStringLiteral("Race1.Map"));
    const struct
    {
        QStringList args;
        const char *error;
    } cases[] = {
        {{QStringLiteral("draw"), map}, "mobrex-map: unknown command \"draw\" (see mobrex-map --help)"},
        {{QStringLiteral("check")}, "mobrex-map check: no file was named (see mobrex-map check --help)"},
        {{QStringLiteral("check"), QStringLiteral("--fast"), map}, "mobrex-map check: unknown option --fast"},
        {{QStringLiteral("render"), map}, "mobrex-map render: the option --output is needed"},
        {{QStringLiteral("render"), map, QStringLiteral("-o")}, "mobrex-map render: the option -o needs a value"},
        {{QStringLiteral("to-json"), map, map}, "mobrex-map to-json: one file at a time, not 2"},
        {{QStringLiteral("info"), QStringLiteral("--json"), map}, "mobrex-map info: unknown option --json"},
        {{QStringLiteral("check"), QStringLiteral("--json=yes"), map}, "mobrex-map check: the option --json takes no value"},
        {{QStringLiteral("from-json"), map, QStringLiteral("-o"), QStringLiteral("a"), QStringLiteral("-o"), QStringLiteral("b")},
         "mobrex-map from-json: the option --output is given twice"},
    };
    // Each mistake is named on standard error with status 2, and standard output stays empty.
    for (const auto &c : cases) {
        const clitest::Run run = runHere(c.args);
        EXPECT_EQ(run.status, 2) << c.error;
        EXPECT_TRUE(run.err.startsWith(QLatin1String(c.error))) << run.err.toStdString();
        EXPECT_EQ(run.out, QString());
    }
}

TEST(Output, NeverReplacesTheInputAndFileNamesMayStartWithADash)
{
    Folder folder;
    const QString map = folder.write(QStringLiteral("Race1.Map"), validMap(3).data);
    const clitest::Run run = runHere({QStringLiteral("render"), map, QStringLiteral("-o"), map});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, map + QStringLiteral(": this is the input file; the output goes to another file\n"));
    EXPECT_EQ(Folder::contents(map), validMap(3).data);

    const QString dashed = folder.write(QStringLiteral("-Race2.Map"), validMap(3).data);
    const QString before = QDir::currentPath();
    // The dashed name is given relative to this working directory, which is restored right after
    // the run.
    QDir::setCurrent(folder.path(QString()));
    // "--" ends the options, so "-Race2.Map" is taken as a file name and not as an option.
    const clitest::Run afterDashes = runHere({QStringLiteral("check"), QStringLiteral("--"), QStringLiteral("-Race2.Map")});
    QDir::setCurrent(before);
    EXPECT_EQ(afterDashes.out, QStringLiteral("-Race2.Map: ok\n"));
}

} // namespace
} // namespace mobrex
