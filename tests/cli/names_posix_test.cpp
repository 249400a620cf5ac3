// File names and JSON keys from outside: names that are not valid UTF-8,
// that hold line ends or escape sequences, and JSON that gives a key twice,
// through each command. Every name is shown escaped, a file of any name can
// be named, and what is refused leaves the disk as it was. POSIX systems
// only: Windows refuses control characters and bytes that are no UTF-8 in
// file names.
#include "clitest.h"
#include "clitest_posix.h"
#include "mapjson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace mobrex {
namespace {

using Folder = clitest::SystemFolder;
using clitest::validMap;

QByteArray mapJson()
{
    return MapJson::write(*ReadMapFile(validMap(3).data, QStringLiteral("Race1.Map")).map);
}

// A folder of maps with hostile names, a tileset list whose entry name
// holds an escape sequence, and JSON with a key twice and an odd key.
struct HostileFolder : Folder
{
    HostileFolder()
    {
        // Three of the maps hold the same bytes and differ only in name, so any difference in a
        // report comes from the name alone.
        writeBytes("Race\xff" "1.Map", validMap(3).data);
        // Unescaped, this name would print as if it were two report lines, one saying "ok"; the
        // CheckFolder case expects it on one line, with \n written out.
        writeBytes("Race1.Map: ok\nRace2.Map", validMap(3).data);
        writeBytes("Race3\x1b[2J.Map", validMap(3).data);
        writeBytes("tilelist.txt", "\"\x1b]0;title\x07Grass\",1,2,10,11\r\nCustom,0,0,0,0\r\n");
        writeBytes("badlist.txt", "Grass,1,2,3,4\r\n\"Open\x1b[2J,1,2,3,4\r\n");
        writeBytes("good.json", mapJson());
        // Inserts an "angle" key after every "{" that ends a line; the expected error shows the
        // top object then has that key twice.
        writeBytes("twice.json", QByteArray(mapJson()).replace("{\n", "{\n  \"angle\": 0,\n"));
        // The key holds a real escape character, which the error message must show as \x1b.
        writeBytes("oddkey.json", QByteArray(mapJson()).replace("{\n", "{\n  \"\\u001b[2J\": 0,\n"));
    }
};

struct NameCase
{
    const char *name;
    // Each argument is raw bytes, so names that are not valid UTF-8 reach the program unchanged.
    std::vector<QByteArray> args; // "DIR" stands for the folder
    int status;
    const char *out; // the whole standard output, "DIR" for the folder; nullptr: not looked at
    const char *err; // the whole standard error
    // Removed from the after-listing before it is compared, so a success may add this one file and
    // nothing else.
    const char *created = nullptr; // the one file the command writes, else none
};

// Makes gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << c.name;
}

// Replaces every "DIR" in text with the folder's path, in arguments and in expected output alike.
QByteArray inFolder(QByteArray text, const Folder &folder)
{
    return text.replace("DIR", folder.systemPath());
}

class HostileNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(HostileNames, AreShownEscapedAndRefusalsChangeNothing)
{
    const NameCase &c = GetParam();
    HostileFolder folder;
    QList<QByteArray> args;
    for (const QByteArray &a : c.args)
        args << inFolder(a, folder);
    const auto before = folder.listing();
    const clitest::Run run = clitest::runHere(args);
    EXPECT_EQ(run.status, c.status);
    if (c.out) {
        // When out is nullptr the output is not checked, as for info and to-json, whose reports
        // the other tests look at.
        EXPECT_EQ(run.out, QString::fromUtf8(inFolder(c.out, folder)));
    }
    EXPECT_EQ(run.err, QString::fromUtf8(inFolder(c.err, folder)));
    auto after = folder.listing();
    if (c.created) {
        EXPECT_TRUE(after.contains(c.created)) << c.created;
        after.remove(c.created);
    }
    EXPECT_EQ(after, before);
}

// In CheckFolder the files come in byte order of their names: after "Race" come '1' (0x31), then
// '3' (0x33), then 0xff, and only the three Race*.Map names are counted.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileNames,
    ::testing::Values(
        NameCase{"CheckFolder", {"check", "DIR"}, 0,
                 "DIR/Race1.Map: ok\\nRace2.Map: ok\n"
                 "DIR/Race3\\x1b[2J.Map: ok\n"
                 "DIR/Race\\xff1.Map: ok\n"
                 "3 files: 3 ok, 0 with values the editor changes or keeps, 0 unreadable\n",
                 ""},
        NameCase{"CheckFile", {"check", "DIR/Race\xff" "1.Map"}, 0, "DIR/Race\\xff1.Map: ok\n", ""},
        NameCase{"CheckMissing", {"check", "DIR/Race\xfe\n.Map"}, 2, "DIR/Race\\xfe\\n.Map: the file does not exist\n", ""},
        NameCase{"InfoWithTilelist", {"info", "DIR/Race\xff" "1.Map", "--tilelist", "DIR/tilelist.txt"}, 0, nullptr, ""},
        NameCase{"InfoMissing", {"info", "DIR/\x1b[2J"}, 2, "", "DIR/\\x1b[2J: the file does not exist\n"},
        NameCase{"InfoMissingTilelist", {"info", "DIR/Race\xff" "1.Map", "--tilelist", "DIR/\x9b" "list"}, 2, "",
                 "DIR/\\x9blist: the file does not exist\n"},
        NameCase{"InfoTilelistWarning", {"info", "DIR/Race\xff" "1.Map", "--tilelist", "DIR/badlist.txt"}, 0, nullptr,
                 "DIR/badlist.txt, line 2: the name \"Open\\x1b[2J,1,2,3,4 has no closing quote\n"},
        NameCase{"RenderScale", {"render", "DIR/Race\xff" "1.Map", "-o", "DIR/out.png", "--scale", "\x1b[2J"}, 2, "",
                 "mobrex-map render: --scale takes a whole number from 1 to 16, not \"\\x1b[2J\"\n"},
        NameCase{"ToJson", {"to-json", "DIR/Race\xff" "1.Map"}, 0, nullptr, ""},
        NameCase{"ToJsonOutput", {"to-json", "DIR/Race\xff" "1.Map", "-o", "DIR/out\x1b.json"}, 0, "", "", "out\x1b.json"},
        NameCase{"ToJsonOutputNotUtf8", {"to-json", "DIR/Race\xff" "1.Map", "-o", "DIR/out\xfe.json"}, 2, "",
                 "DIR/out\\xfe.json: the output cannot be written under this name, which is not valid UTF-8; name another file\n"},
        NameCase{"ToJsonOutputIsTheInput", {"to-json", "DIR/Race\xff" "1.Map", "-o", "DIR/Race\xff" "1.Map"}, 2, "",
                 "DIR/Race\\xff1.Map: the output cannot be written under this name, which is not valid UTF-8; name another file\n"},
        NameCase{"FromJson", {"from-json", "DIR/good.json", "-o", "DIR/Race\n9.Map"}, 0, "", "", "Race\n9.Map"},
        NameCase{"FromJsonOutputNotUtf8", {"from-json", "DIR/good.json", "-o", "DIR/Race\xff" "9.Map"}, 2, "",
                 "DIR/Race\\xff9.Map: the output cannot be written under this name, which is not valid UTF-8; name another file\n"},
        NameCase{"FromJsonKeyTwice", {"from-json", "DIR/twice.json", "-o", "DIR/Race9.Map"}, 2, "",
                 "DIR/twice.json: $.angle: given again; a key may appear once in its object\n"},
        NameCase{"FromJsonOddKey", {"from-json", "DIR/oddkey.json", "-o", "DIR/Race9.Map"}, 2, "",
                 "DIR/oddkey.json: $[\"\\x1b[2J\"]: unknown field\n"},
        NameCase{"Render", {"render", "DIR/Race\xff" "1.Map", "-o", "DIR/\xe2\x80\xae" "gnp.png"}, 0, "", "", "\xe2\x80\xae" "gnp.png"},
        NameCase{"RenderOutputNotUtf8", {"render", "DIR/Race\xff" "1.Map", "-o", "DIR/out\xff.png"}, 2, "",
                 "DIR/out\\xff.png: the output cannot be written under this name, which is not valid UTF-8; name another file\n"},
        NameCase{"UnknownCommand", {"\x1b[2J"}, 2, "", "mobrex-map: unknown command \"\\x1b[2J\" (see mobrex-map --help)\n"},
        NameCase{"UnknownOption", {"check", "--\x1b[2J", "DIR"}, 2, "",
                 "mobrex-map check: unknown option --\\x1b[2J (see mobrex-map check --help)\n"},
        NameCase{"OneTooMany", {"to-json", "DIR/good.json", "\xff\n"}, 2, "",
                 "mobrex-map to-json: one file at a time, not 2 (\"\\xff\\n\" is one too many) (see mobrex-map to-json --help)\n"}),
    [](const auto &info) { return std::string(info.param.name); });

// Besides the map's name, the tileset entry's name from tilelist.txt must come out escaped, and no
// raw escape byte may appear anywhere in the output.
TEST(HostileNames, InfoShowsTheNameAndTheTilesetEntryEscaped)
{
    HostileFolder folder;
    const clitest::Run run = clitest::runHere(QList<QByteArray>{
        "info", folder.systemPath() + "/Race\xff" "1.Map", "--tilelist", folder.systemPath() + "/tilelist.txt"});
    EXPECT_TRUE(run.out.startsWith(QString::fromUtf8(folder.systemPath()) + QStringLiteral("/Race\\xff1.Map\n"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("tileset:           entry 0, \"\\x1b]0;title\\x07Grass\"\n"))) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains(QLatin1Char('\x1b')));
}

TEST(HostileNames, CheckJsonCarriesEachNameAsAJsonString)
{
    HostileFolder folder;
    const clitest::Run run = clitest::runHere(QList<QByteArray>{"check", "--json", folder.systemPath()});
    // An output that fails to parse gives an empty array, and the size check below then stops the
    // test.
    const QJsonArray files = QJsonDocument::fromJson(run.out.toUtf8()).object().value(QLatin1String("files")).toArray();
    ASSERT_EQ(files.size(), 3);
    const QString dir = QString::fromUtf8(folder.systemPath());
    // A name in UTF-8 as it is; the JSON writer escapes its control characters.
    EXPECT_EQ(files[0].toObject().value(QLatin1String("path")).toString(), dir + QStringLiteral("/Race1.Map: ok\nRace2.Map"));
    // pathEscaped is present only when the name could not be carried as it is.
    EXPECT_FALSE(files[0].toObject().contains(QLatin1String("pathEscaped")));
    EXPECT_TRUE(run.out.contains(QLatin1String("Race1.Map: ok\\nRace2.Map\"")));
    EXPECT_EQ(files[1].toObject().value(QLatin1String("path")).toString(), dir + QStringLiteral("/Race3\x1b[2J.Map"));
    EXPECT_TRUE(run.out.contains(QLatin1String("Race3\\u001b[2J.Map\"")));
    // Any other in its escaped form, marked.
    EXPECT_EQ(files[2].toObject().value(QLatin1String("path")).toString(), dir + QStringLiteral("/Race\\xff1.Map"));
    // Race\xff1.Map cannot be a JSON string as UTF-8, so path holds its escaped text and
    // pathEscaped is true.
    EXPECT_EQ(files[2].toObject().value(QLatin1String("pathEscaped")), QJsonValue(true));
}

// The program itself, given a name that is not valid UTF-8 by the shell:
// Qt would turn the byte into U+FFFD on the way in and not back.
TEST(HostileNames, ANameThatIsNotUtf8ReachesItsFileFromTheCommandLine)
{
    HostileFolder folder;
    // The folder itself becomes the shell's working directory, so names are relative and reports
    // show them without the folder's path.
    const QString dir = folder.path(QString());
    // printf's octal \377 makes the byte 0xff in the shell, so the argument never passes through a
    // QString on its way in.
    const clitest::Run info = clitest::runShell(QStringLiteral("\"$MOBREX_MAP\" info \"$(printf 'Race\\3771.Map')\""), dir);
    EXPECT_EQ(info.status, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.startsWith(QStringLiteral("Race\\xff1.Map\n  level:"))) << info.out.toStdString();

    const clitest::Run check = clitest::runShell(QStringLiteral("\"$MOBREX_MAP\" check \"$(printf 'Race\\3771.Map')\" ."), dir);
    EXPECT_EQ(check.status, 0) << check.err.toStdString();
    // A named file is reported as given, and files found by walking "." carry a "./" prefix.
    EXPECT_TRUE(check.out.startsWith(QStringLiteral("Race\\xff1.Map: ok\n./Race1.Map: ok\\nRace2.Map: ok\n"))) << check.out.toStdString();

    const clitest::Run toJson = clitest::runShell(QStringLiteral("\"$MOBREX_MAP\" to-json \"$(printf 'Race\\3771.Map')\""), dir);
    EXPECT_EQ(toJson.status, 0) << toJson.err.toStdString();
    EXPECT_EQ(toJson.out.toUtf8(), mapJson());

    const auto before = folder.listing();
    const clitest::Run refused = clitest::runShell(
        QStringLiteral("\"$MOBREX_MAP\" to-json \"$(printf 'Race\\3771.Map')\" -o \"$(printf 'out\\376.json')\""), dir);
    EXPECT_EQ(refused.status, 2);
    // printf's \376 is the byte 0xfe, refused as an output name and reported escaped.
    EXPECT_EQ(refused.err, QStringLiteral("out\\xfe.json: the output cannot be written under this name, which is not valid UTF-8; name another file\n"));
    EXPECT_EQ(folder.listing(), before);
}

} // namespace
} // namespace mobrex
