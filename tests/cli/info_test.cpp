/*
 * Runs the info command through runHere and checks its exit status, error text and output for maps
 * built with validMap. validMap takes the flag count, and its i16, f32, cell and flag calls change
 * values at byte offsets, cells and flags. A tilelist file can be given as a separate argument or
 * after an equals sign, and supplies the tileset names. The tests pin the exact output layout and
 * the notes on values the editor would change. They also check that numbers are formatted the same
 * in every locale and that an unreadable file does not stop the files after it.
 */
#include "clitest.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace mobrex {
namespace {

using clitest::Folder;
using clitest::validMap;
using clitest::runHere;

TEST(Info, ShowsEveryValueWithItsMeaning)
{
    Folder folder;
    // The level 12 comes from the file name; one cell set to 1 and one to -1 leave 256 - 2 = 254
    // cells of value 0.
    const QString file = folder.write(QStringLiteral("Race12.Map"), validMap(3).cell(0, 0, 1).cell(15, 15, -1).data);
    // Each tilelist row is a name and four numbers; the map's tiles 1, 2, 10, 11 match the Desert
    // row, which is entry 1 counting from 0.
    const QString tilelist = folder.write(QStringLiteral("tilelist.txt"), "Grass,1,2,3,4\r\nDesert,1,2,10,11\r\nCustom,0,0,0,0\r\n");
    const clitest::Run run = runHere({QStringLiteral("info"), QStringLiteral("--tilelist"), tilelist, file});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, QString());
    // The race height shown is half the stored 7, and the max matrix height adds the stored extra
    // 3 to that 7.
    EXPECT_EQ(run.out, file + QStringLiteral("\n"
                                             "  level:             12\n"
                                             "  race height:       3.5 (the file holds 7)\n"
                                             "  max matrix height: 10 (7 + 3 in the file)\n"
                                             "  ground type:       1, Ghost Fall Through Ground\n"
                                             "  background colour: #0180ff (red 1, green 128, blue 255)\n"
                                             "  view distance:     60\n"
                                             "  car distance:      9\n"
                                             "  tiles:             ground 1, 2; path 10, 11\n"
                                             "  tileset:           entry 1, \"Desert\"\n"
                                             "  screen size:       180\n"
                                             "  angle:             270\n"
                                             "  cells:             1 of value -1, 254 of value 0, 1 of value 1\n"
                                             "  flags:             3\n"
                                             "    flag 0: cell (1, 0)\n"
                                             "    flag 1: cell (2, 0)\n"
                                             "    flag 2: cell (3, 0)\n"));
}

TEST(Info, NamesWhatTheEditorChangesOrKeepsAndTheTilesetItFallsBackTo)
{
    Folder folder;
    // The expected lines show offset 0 as race height, 6 as ground type and 8 as red; flag(1, 0,
    // 0) moves flag 1 onto cell (0, 0).
    const QString file = folder.write(QStringLiteral("level.map"),
                                      validMap(2).i16(6, 9).i16(8, 300).f32(0, -3).i16(20, 77).flag(1, 0, 0).data);
    const QString tilelist = folder.write(QStringLiteral("tilelist.txt"), "Grass,1,2,3,4\r\n");
    // Options may come after the file; the tilelist holds only Grass, so no entry matches and
    // entry 0 becomes the fallback.
    const clitest::Run run = runHere({QStringLiteral("info"), file, QStringLiteral("--tilelist=") + tilelist});
    EXPECT_EQ(run.status, 0);
    // Red 300 shows as #2c because only the low byte is kept, 300 - 256 = 44; the flag on cell (0,
    // 0) counts as an empty entry, so 1 of the 2 flags is kept.
    for (const char *line : {"  level:             none in the file name\n",
                             "  race height:       -1.5 (the file holds -3)\n",
                             "  ground type:       9, no ground type the editor knows\n",
                             "  background colour: #2c80ff (red 300, green 128, blue 255)\n",
                             "  tileset:           no entry matches; the editor lists entry 0, \"Grass\"\n",
                             "    flag 1: cell (0, 0)\n",
                             " holds values that the editor cannot show as they are (4 values changed):\n"
                             "    race height: -3 became 0\n"
                             "    ground type: 9 became 0\n"
                             "    background red: 300 became 44\n"
                             "    flags: 2 in the file, 1 kept (a flag on cell (0, 0) marks an empty entry)\n"})
        EXPECT_TRUE(run.out.contains(QLatin1String(line))) << line << "\nin\n" << run.out.toStdString();
}

TEST(Info, IsTheSameInEveryLocale)
{
    Folder folder;
    const QString file = folder.write(QStringLiteral("Race1.Map"), validMap(3).data);
    const clitest::Run plain = runHere({QStringLiteral("info"), file});
    // QLocale::setDefault is process-wide, so the old default is restored at once and later tests
    // do not run under German settings.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const clitest::Run german = runHere({QStringLiteral("info"), file});
    QLocale::setDefault(before);
    EXPECT_EQ(german.out, plain.out);
    // German writes the decimal as 3,5, so finding 3.5 shows the output ignores the default
    // locale.
    EXPECT_TRUE(german.out.contains(QLatin1String("3.5"))) << german.out.toStdString();
}

TEST(Info, GoesOnPastAFileItCannotReadAndSaysSo)
{
    Folder folder;
    const QString good = folder.write(QStringLiteral("Race1.Map"), validMap(3).data);
    // Three bytes fall far short of the 556 a map needs.
    const QString bad = folder.write(QStringLiteral("Race2.Map"), "MZ\x90");
    const clitest::Run run = runHere({QStringLiteral("info"), bad, good});
    EXPECT_EQ(run.status, 2);
    // The failure goes to err with status 2, yet the good file after it still gets its listing on
    // out.
    EXPECT_EQ(run.err, bad + QStringLiteral(": the file ends at byte 3, but a race map takes at least 556 bytes\n"));
    EXPECT_TRUE(run.out.startsWith(good + QLatin1Char('\n')));
}

} // namespace
} // namespace mobrex
