// The check of a map read from a file: what the window holds of each value,
// and the words it uses to say so.

#include "mapcheck.h"

#include <gtest/gtest.h>

#include <functional>

namespace mobrex {
namespace {

// Two flags on (1, 1) and (2, 2), every other field at its default; the "clean" case shows
// CheckReadMap reports nothing here, so each case's lines come from its own change alone.
MapFile twoFlags()
{
    MapFile map;
    map.flagCount = 2;
    map.flags[0] = {1, 1};
    map.flags[1] = {2, 2};
    return map;
}

// One row: name becomes the test's name, change edits the two-flag map, and lines are exactly what
// CheckReadMap must give, in order.
struct CheckCase
{
    const char *name;
    std::function<void(MapFile &)> change;
    QStringList lines;
};

class CheckReadMapTest : public ::testing::TestWithParam<CheckCase>
{
};

TEST_P(CheckReadMapTest, HoldsWhatTheWindowCanAndSaysWhatChanged)
{
    MapFile map = twoFlags();
    GetParam().change(map);
    EXPECT_EQ(CheckReadMap(map).lines(), GetParam().lines);
}

// The colour case shows each channel keeping its low eight bits: -1 gives 255, 256 gives 0 and 300
// - 256 gives 44. The "edges" case sets each value to a limit the window still holds, so no line
// comes.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckReadMapTest,
    ::testing::Values(
        CheckCase{"clean", [](MapFile &) {}, {}},
        CheckCase{"edges", [](MapFile &m) { m.raceHeight = 1000; m.matrixHeightExtra = -999; m.angle = 359; m.viewDistance = 144; m.carDistance = 1; m.screenSize = 100; m.groundType = 3; }, {}},
        CheckCase{"race height", [](MapFile &m) { m.raceHeight = 1001; }, {"race height: 1001 became 1000"}},
        // The extra height's bound follows the race height the window ends with.
        CheckCase{"extra below its bound", [](MapFile &m) { m.raceHeight = -3; m.matrixHeightExtra = 0; },
                  {"race height: -3 became 0", "max matrix height: 0 became 1"}},
        CheckCase{"ground type", [](MapFile &m) { m.groundType = 4; }, {"ground type: 4 became 0"}},
        CheckCase{"angle 360 wraps", [](MapFile &m) { m.angle = 360; }, {"angle: 360 became 0"}},
        CheckCase{"angle below", [](MapFile &m) { m.angle = -5; }, {"angle: -5 became 0"}},
        CheckCase{"colour masked", [](MapFile &m) { m.backgroundColor = {-1, 256, 300}; },
                  {"background red: -1 became 255", "background green: 256 became 0", "background blue: 300 became 44"}},
        CheckCase{"distances", [](MapFile &m) { m.viewDistance = 5; m.carDistance = 51; },
                  {"view distance: 5 became 10", "car distance: 51 became 50"}},
        CheckCase{"flag on the cross", [](MapFile &m) { m.flagCount = 3; m.flags[1] = {0, 0}; m.flags[2] = {3, 3}; },
                  {"flags: 3 in the file, 2 kept (a flag on cell (0, 0) marks an empty entry)"}},
        CheckCase{"kept cell and flag", [](MapFile &m) { m.cells[3][4] = 9; m.flags[1] = {16, -1}; },
                  {"cell (3, 4): 9 kept as it is, though the grid cannot show it", "x of flag 1: 16 kept as it is, though the grid cannot show it",
                   "y of flag 1: -1 kept as it is, though the grid cannot show it"}}),
    [](const auto &info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so spaces
        // are replaced.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// Flag 0 sits on (0, 0) and counts as empty: the two real flags move to the front, the freed entry
// reads (0, 0), and the count drops from 3 to 2.
TEST(MapCheckTest, TheHeldMapIsWhatTheLinesSay)
{
    MapFile map = twoFlags();
    map.flagCount = 3;
    map.flags[0] = {0, 0};
    map.flags[2] = {5, 6};
    map.viewDistance = 200;
    const MapCheck check = CheckReadMap(map);
    EXPECT_EQ(check.held.viewDistance, 144);
    EXPECT_EQ(check.held.flagCount, 2);
    EXPECT_EQ(check.held.flags[0], (MapFile::FlagCell{2, 2}));
    EXPECT_EQ(check.held.flags[1], (MapFile::FlagCell{5, 6}));
    EXPECT_EQ(check.held.flags[2], (MapFile::FlagCell{0, 0}));
}

// One changed value fits, so the summary holds it and the details stay empty. With all 256 cells
// kept, "251 more" means 5 value lines are shown, and the details list every line.
TEST(MapCheckTest, TheSummaryStaysShortAndTheDetailsHoldEverything)
{
    MapFile few = twoFlags();
    few.angle = 400;
    const MapCheck one = CheckReadMap(few);
    EXPECT_EQ(one.summary(QStringLiteral("Race1.Map")),
              QStringLiteral("Race1.Map holds values that the editor cannot show as they are (1 value changed):\nangle: 400 became 0"));
    EXPECT_TRUE(one.details().isEmpty());

    MapFile many = twoFlags();
    for (auto &column : many.cells)
        column.fill(7);
    const MapCheck all = CheckReadMap(many);
    const QStringList summary = all.summary(QStringLiteral("Race1.Map")).split(QLatin1Char('\n'));
    EXPECT_EQ(summary.size(), MapCheck::SummaryLines + 1);
    EXPECT_TRUE(summary[0].endsWith(QStringLiteral("(256 values kept):")));
    EXPECT_EQ(summary.last(), QStringLiteral("... and 251 more, listed in the details."));
    EXPECT_EQ(all.details().split(QLatin1Char('\n')), all.lines());
    EXPECT_EQ(all.lines().size(), 256);
}

} // namespace
} // namespace mobrex
