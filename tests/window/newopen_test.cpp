/*
 * Tests "new" and "open" in the main window by comparing whole snapshots from values() and
 * labels(). "New" must restore every default. An opened map must fill every control and save back
 * to the same bytes. A cancelled or failed open must leave the map, its name and every caption as
 * they were. Values the controls cannot hold must be changed and reported together in one message.
 */
#include "mainformtest.h"

#include <QLocale>

#include <limits>

namespace mobrex::test {
namespace {

using NewMap = MainFormTest;

TEST_F(NewMap, RestoresEveryDefault)
{
    MainForm &f = makeForm();
    // The snapshot is taken after any pending Timer1 run, so a later run cannot make it differ.
    runTimer();
    const std::string defaults = values();
    changeEverything();
    // This guards against a trivial pass: if changeEverything moved nothing, the equality after
    // "new" would prove nothing.
    ASSERT_NE(values(), defaults);

    click(f, QStringLiteral("new"));
    EXPECT_EQ(values(), defaults);
    // The decimal point comes from the current locale, so the expected text holds under any
    // default locale.
    const QString half = QStringLiteral("Race Height: 0") + QLocale().decimalPoint() + QLatin1Char('5');
    // The order is the one labels() uses. The level caption is empty after "new".
    EXPECT_EQ(labels(), lines({"Screen Size: 200", half, "Max matrix height: 1", "Current Flag Nr.: 0", "X: 0 - Y: 0",
                               "Total Flags: 0", "8", "0", ""}));
}

TEST_F(NewMap, RightAfterStartUpChangesNothingYetResetsTheGauge)
{
    MainForm &f = makeForm();
    const std::string defaults = values();
    const std::string captions = labels();

    // The gauge and its label are set whether or not the bars move.
    ui(f).CarDistLbl->setText(QStringLiteral("x"));
    int16_t which = 0;
    ui(f).DistView1->setdist(which, 99);
    which = 1;
    ui(f).DistView1->setdist(which, 42);

    click(f, QStringLiteral("new"));
    EXPECT_EQ(values(), defaults);
    EXPECT_EQ(labels(), captions);
    // No message box may come from a "new" on an unchanged window.
    EXPECT_TRUE(services.messages.isEmpty());
}

// Entry 0 stays selected when an opened map's tiles match no entry; "new"
// must still put entry 0's numbers back, or the next map would be saved
// with tiles the list does not show.
TEST_F(NewMap, AfterOpeningUnlistedTilesPutsEntryZerosNumbersBack)
{
    MainForm &f = makeForm();
    const std::string defaults = values();
    // 5,6,9,9 matches none of A (1,2,3,4), B (5,6,7,8) or C (5,9,9,9).
    writeFile(QStringLiteral("Race3.Map"), RaceMap().tiles(5, 6, 9, 9).bytes);
    openMap(QStringLiteral("Race3.Map"));
    // The file's numbers reached the boxes even though entry 0 is still selected.
    ASSERT_EQ(tileBoxes(f)[2]->text(), QStringLiteral("9"));

    click(f, QStringLiteral("new"));
    EXPECT_EQ(values(), defaults);
}

// --- Opening a map -------------------------------------------------------------

struct TilesCase
{
    std::array<int16_t, 4> tiles;
    int entry;         // selected after opening
    bool boxesVisible; // the last entry
};

void PrintTo(const TilesCase &c, std::ostream *os)
{
    *os << c.tiles[0] << ',' << c.tiles[1] << ',' << c.tiles[2] << ',' << c.tiles[3];
}

class OpenMap : public MainFormTest, public ::testing::WithParamInterface<TilesCase>
{
};

// Opens a map unlike the defaults in every field, over a map with more
// flags, then saves it under a new name: the bytes come back unchanged.
TEST_P(OpenMap, PutsEveryFieldIntoTheControlsAndSavesTheSameBytes)
{
    const TilesCase &c = GetParam();
    MainForm &f = makeForm();
    // The window starts away from the defaults and holds eight flags, so every control and each
    // flag beyond the file's three must be overwritten by the open.
    changeEverything();
    for (int x = 5; x < 10; ++x)
        placeFlag(x, 9); // eight flags now

    RaceMap map(3);
    // By the expectations below: offset 0 is race height, 4 is matrix height, 6 is ground type, 8,
    // 10 and 12 are the colours, 14 is view distance and 16 is car distance.
    map.f32(0, 3).i16(4, -2).i16(6, 2).i16(8, 10).i16(10, 200).i16(12, 255).i16(14, 144).f32(16, 1);
    map.tiles(c.tiles[0], c.tiles[1], c.tiles[2], c.tiles[3]);
    const struct
    {
        int x, y;
        int16_t value;
    } cells[] = {{0, 0, 1}, {15, 0, -1}, {3, 7, 4}, {7, 3, 3}, {15, 15, 2}, {0, 15, -1}};
    int expected[16][16] = {};
    for (const auto &cell : cells) {
        map.cell(cell.x, cell.y, cell.value);
        expected[cell.x][cell.y] = cell.value;
    }
    // Flag coordinates are stored as x * 12.5 + 6.25. For example, flag 0 at (1, 2) becomes 18.75
    // and 31.25 at bytes 540 and 544.
    map.flag(0, 1, 2).flag(1, 15, 15).flag(2, 3, 0);
    // Offset 548 is screen size and 550 is angle, as the checks on ScreensizeSB and AngleSB show.
    map.i16(548, 100).f32(550, 359);
    writeFile(QStringLiteral("Race12.Map"), map.bytes);

    openMap(QStringLiteral("Race12.Map"));
    EXPECT_TRUE(services.messages.isEmpty());
    EXPECT_EQ(document(f).fileName(), path(QStringLiteral("Race12.Map")));

    EXPECT_EQ(ui(f).MatrixHeightSB[0]->value(), 3);
    EXPECT_EQ(ui(f).MatrixHeightSB[1]->value(), -2);
    EXPECT_EQ(ui(f).MatrixHeighttestlbl[1]->text(), QStringLiteral("Max matrix height: 1"));
    EXPECT_EQ(ui(f).GroundType->currentIndex(), 2);
    EXPECT_EQ(ui(f).ColorSelect1->getcolor(0), 10);
    EXPECT_EQ(ui(f).ColorSelect1->getcolor(1), 200);
    EXPECT_EQ(ui(f).ColorSelect1->getcolor(2), 255);
    EXPECT_EQ(ui(f).DistViewSB[0]->value(), 144);
    EXPECT_EQ(ui(f).DistViewSB[1]->value(), 1);
    EXPECT_EQ(ui(f).CarDistLbl->text(), QStringLiteral("1"));
    EXPECT_EQ(ui(f).ScreensizeSB->value(), 100);
    EXPECT_EQ(ui(f).AngleSB->value(), 359);
    EXPECT_EQ(ui(f).Angle->text(), QStringLiteral("359"));

    EXPECT_EQ(ui(f).TilesetList->currentIndex(), c.entry);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(tileBoxes(f)[k]->text(), QString::number(c.tiles[k]));
        EXPECT_EQ(!tileBoxes(f)[k]->isHidden(), c.boxesVisible);
    }

    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 16; ++y)
            EXPECT_EQ(ui(f).MapEdit1->GetTile(x, y), expected[x][y]) << x << ", " << y;
    }
    // Entry 3 must read (0, 0). Before the open it held one of the window's eight flags, so this
    // shows that extra flags are cleared.
    const QPoint flags[] = {{1, 2}, {15, 15}, {3, 0}, {0, 0}};
    for (int16_t j = 0; j < 4; ++j) {
        int16_t nx = j, ny = j;
        EXPECT_EQ(ui(f).MapEdit1->GetFlagX(nx), flags[j].x()) << j;
        EXPECT_EQ(ui(f).MapEdit1->GetFlagY(ny), flags[j].y()) << j;
    }
    EXPECT_EQ(ui(f).NoFlags->text(), QStringLiteral("Total Flags: 3"));
    // Which flag is current is not fixed here, only that the caption names it.
    EXPECT_EQ(ui(f).CurFlagNr->text(), QStringLiteral("Current Flag Nr.: %1").arg(ui(f).MapEdit1->GetFlagNr()));

    runTimer();
    // The level caption is filled only after Timer1 has run, and the test expects the digits of
    // "Race12.Map".
    EXPECT_EQ(ui(f).LevelNr->text(), QStringLiteral("12"));

    saveMap(QStringLiteral("Race13.Map"));
    EXPECT_TRUE(services.messages.isEmpty());
    // Saving under a new name must reproduce all 548 + 8 * 3 = 572 bytes, so the reader and the
    // writer agree on every offset.
    EXPECT_EQ(readFile(path(QStringLiteral("Race13.Map"))), map.bytes);
}

// B and C are matched to entries 1 and 2, and the tile boxes are shown only for C, the last entry.
// Unlisted tiles and the 16-bit extremes keep entry 0 while the boxes carry the file's numbers.
// Each instance is named by its index.
INSTANTIATE_TEST_SUITE_P(Tiles, OpenMap,
                         ::testing::Values(TilesCase{{5, 6, 7, 8}, 1, false}, TilesCase{{5, 9, 9, 9}, 2, true},
                                           TilesCase{{1, 2, 3, 4}, 0, false},
                                           // no entry has them: entry 0 stays, the boxes keep the file's numbers
                                           TilesCase{{5, 6, 9, 9}, 0, false}, TilesCase{{-32768, 0, 32767, -1}, 0, false}),
                         [](const auto &info) { return std::to_string(info.index); });

TEST_F(OpenMap, ACancelledOpenChangesNothing)
{
    MainForm &f = makeForm();
    changeEverything();
    std::string before = values();
    // No file reply is queued for this click, yet fileDialogs shows the dialog was still asked
    // for.
    click(f, QStringLiteral("open"));
    EXPECT_EQ(services.fileDialogs, QStringList{"open"});
    EXPECT_EQ(values(), before);
    EXPECT_TRUE(document(f).fileName().isEmpty());

    // The same check is repeated with a named document, whose name must survive the cancel.
    writeFile(QStringLiteral("Race5.Map"), RaceMap(4).bytes);
    openMap(QStringLiteral("Race5.Map"));
    changeEverything();
    before = values();
    const std::string captions = labels();
    click(f, QStringLiteral("open"));
    EXPECT_EQ(values(), before);
    EXPECT_EQ(labels(), captions);
    EXPECT_EQ(document(f).fileName(), path(QStringLiteral("Race5.Map")));
    EXPECT_TRUE(services.messages.isEmpty());
}

TEST_F(OpenMap, ValuesTheControlsCannotHoldAreChangedAndListedInOneMessage)
{
    MainForm &f = makeForm();
    RaceMap map;
    // These five fields are out of range: ground type 9, view distance 3, red 300, angle 400 and
    // screen size 50. Red keeps 300 - 256 = 44.
    map.i16(6, 9).i16(14, 3).i16(8, 300).f32(550, 400).i16(548, 50);
    writeFile(QStringLiteral("Race2.Map"), map.bytes);
    openMap(QStringLiteral("Race2.Map"));

    EXPECT_EQ(ui(f).GroundType->currentIndex(), 0);
    EXPECT_EQ(ui(f).DistViewSB[0]->value(), 10);
    EXPECT_EQ(ui(f).ColorSelect1->getcolor(0), 44); // the low eight bits, as setcolor keeps them
    EXPECT_EQ(ui(f).AngleSB->value(), 0);
    EXPECT_EQ(ui(f).ScreensizeSB->value(), 100);
    // The file's two flags are still read even though other fields were changed.
    EXPECT_EQ(ui(f).NoFlags->text(), QStringLiteral("Total Flags: 2"));

    ASSERT_EQ(services.messages.size(), 1);
    const QStringList lines = services.messages[0].text.split(QLatin1Char('\n'));
    // The path is expected in the platform's native separators.
    EXPECT_TRUE(lines[0].contains(QDir::toNativeSeparators(path(QStringLiteral("Race2.Map"))))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("(5 values changed)"))) << lines[0].toStdString();
    QStringList changes = lines.mid(1);
    // Sorting lets the check ignore the order in which the changes are listed.
    changes.sort();
    EXPECT_EQ(changes, QStringList({"angle: 400 became 0", "background red: 300 became 44", "ground type: 9 became 0",
                                    "screen size: 50 became 100", "view distance: 3 became 10"}));
}

// --- Files that cannot be opened --------------------------------------------------

struct BadFile
{
    const char *what;
    QByteArray bytes; // empty: a folder of that name
    const char *problem;
};

void PrintTo(const BadFile &c, std::ostream *os)
{
    *os << c.what;
}

class OpenFails : public MainFormTest, public ::testing::WithParamInterface<BadFile>
{
};

TEST_P(OpenFails, LeavesTheMapAndItsNameAsTheyWere)
{
    const BadFile &c = GetParam();
    MainForm &f = makeForm();
    writeFile(QStringLiteral("Race5.Map"), RaceMap(4).bytes);
    // A named map with four flags is opened first, so there is a name and a map to keep.
    openMap(QStringLiteral("Race5.Map"));
    changeEverything();
    runTimer();
    const std::string before = values();
    const std::string captions = labels();

    const QString bad = QStringLiteral("Race6.Map");
    if (c.bytes.isEmpty()) {
        ASSERT_TRUE(QDir(dir.path()).mkdir(bad));
    } else {
        writeFile(bad, c.bytes);
    }
    openMap(bad);

    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].title, QStringLiteral("Not Opened"));
    const QString text = services.messages[0].text;
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(path(bad)))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String(c.problem))) << text.toStdString();
    EXPECT_EQ(document(f).fileName(), path(QStringLiteral("Race5.Map")));
    // Timer1 is run again, so anything the failed open armed has its effect before the comparison.
    runTimer();
    EXPECT_EQ(values(), before);
    EXPECT_EQ(labels(), captions);
}

// RaceMap(3) is 572 bytes, so cutting it at 560 ends inside flag 2. At 300 bytes the file ends
// inside the grid, before flag 0 at byte 540. A count of 64 further flags plus flag 0 makes the 65
// the message names. Empty bytes make a folder named like the map.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenFails,
    ::testing::Values(BadFile{"truncated", RaceMap(3).bytes.left(560), "ends at byte 560"},
                      BadFile{"too short for flag 0", RaceMap(1).bytes.left(300), "ends at byte 300"},
                      BadFile{"count of 64 further flags", RaceMap().i16(554, 64).bytes, "65 flags"},
                      BadFile{"NaN race height", RaceMap().f32(0, std::numeric_limits<float>::quiet_NaN()).bytes,
                              "race height"},
                      BadFile{"a folder", QByteArray(), "folder"}),
    [](const auto &info) { return std::to_string(info.index); });

TEST_F(OpenFails, AFileThatIsNotThereIsReported)
{
    MainForm &f = makeForm();
    const std::string before = values();
    // Race7.Map was never written.
    openMap(QStringLiteral("Race7.Map"));
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].title, QStringLiteral("Not Opened"));
    EXPECT_TRUE(document(f).fileName().isEmpty());
    EXPECT_EQ(values(), before);
}

} // namespace
} // namespace mobrex::test
