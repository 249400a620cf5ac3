/*
 * Drives MapGrid, a 16 by 16 grid of int16 tiles with a 64-entry table of flag coordinates and a
 * current flag number, through the calls the editor makes. Tiles cover rounding and off-grid
 * writes; flags cover placing, deleting by placing on (0, 0), the wrapping of flag numbers, and
 * how counting closes the gaps and moves the current number. sortFlags is then checked entry by
 * entry against a literal bubble-pass compaction on thousands of random tables.
 */
#include "mapgrid.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

using namespace mobrex;

namespace {

// Places flags on the given cells in order, as Ctrl-clicks would.
void placeAll(MapGrid &grid, std::initializer_list<std::pair<int, int>> cells)
{
    // LimitFlagNr after each placement pulls the current number back to 63 once the table is full.
    for (auto [x, y] : cells) {
        grid.PlaceFlag(x, y);
        grid.LimitFlagNr();
    }
}

std::vector<std::pair<float, float>> flagList(MapGrid &grid)
{
    std::vector<std::pair<float, float>> out;
    // GetNoFlags runs first: it closes the gaps, so entries 0 to n - 1 are exactly the flags, in
    // order.
    const int n = grid.GetNoFlags();
    for (int16_t j = 0; j < n; ++j) {
        // The getters take the number by reference and may write back a reduced value, so the loop
        // counter is not passed itself.
        int16_t nr = j;
        out.emplace_back(grid.GetFlagX(nr), grid.GetFlagY(nr));
    }
    return out;
}

using Flags = std::vector<std::pair<float, float>>;

} // namespace

TEST(MapGrid, StartsEmptyAndClearRestoresThat)
{
    MapGrid grid;
    EXPECT_EQ(grid.GetNoFlags(), 0);
    EXPECT_EQ(grid.GetFlagNr(), 0);
    placeAll(grid, {{1, 1}, {2, 2}});
    grid.SetTile(4, 9, 1000);
    EXPECT_EQ(grid.GetTile(4, 9), 1000);
    grid.Clear();
    EXPECT_EQ(grid.GetNoFlags(), 0);
    EXPECT_EQ(grid.GetFlagNr(), 0);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            EXPECT_EQ(grid.GetTile(x, y), 0);
}

TEST(MapGrid, TileCoordinatesRoundHalfToEvenAndOffGridIsIgnored)
{
    MapGrid grid;
    // 2.5 rounds down and 3.5 up, each to the even number.
    grid.SetTile(2.5, 3.5, 7);  // (2, 4)
    EXPECT_EQ(grid.GetTile(2, 4), 7);
    EXPECT_EQ(grid.GetTile(1.5, 4.4), 7); // (2, 4)
    grid.SetTile(16, 0, 5);
    grid.SetTile(-1, 0, 5);
    EXPECT_EQ(grid.GetTile(16, 0), 0);
    EXPECT_EQ(grid.GetTile(-1, 0), 0);
    EXPECT_EQ(grid.GetTile(0, 0), 0);
    grid.SetTile(15, 15, -32768);
    EXPECT_EQ(grid.GetTile(15, 15), -32768);
}

TEST(MapGrid, PaintCellReportsARealChange)
{
    MapGrid grid;
    // True only when the stored value changes: painting 1 a second time reports no change.
    EXPECT_TRUE(grid.PaintCell(3, 3, 1));
    EXPECT_FALSE(grid.PaintCell(3, 3, 1));
    EXPECT_TRUE(grid.PaintCell(3, 3, -1));
    EXPECT_TRUE(grid.PaintCell(3, 3, 0));
}

TEST(MapGrid, FlagNumbersAreReducedAndWrittenBack)
{
    MapGrid grid;
    // Flag numbers wrap into 0..63 and the reduced value is written back: 64 gives 0, -1 gives 63,
    // 70 gives 6, 100 gives 36.
    int16_t nr = 64;
    grid.SetFlagX(nr, 5);
    EXPECT_EQ(nr, 0);
    nr = 0;
    EXPECT_EQ(grid.GetFlagX(nr), 5.0f);

    nr = -1;
    grid.SetFlagY(nr, 9);
    EXPECT_EQ(nr, 63);

    nr = 6;
    grid.SetFlagY(nr, 11);
    nr = 70;
    EXPECT_EQ(grid.GetFlagY(nr), 11.0f);
    EXPECT_EQ(nr, 6);

    nr = 100;
    grid.GetFlagX(nr);
    EXPECT_EQ(nr, 36);
}

TEST(MapGrid, SetFlagNrLiftsNegativesOnlyAndLimitBringsItBack)
{
    MapGrid grid;
    // setflagnr lifts negatives to 0 but keeps 70; sortFlags leaves 70 as it is, and only
    // LimitFlagNr brings it to 63.
    grid.setflagnr(-5);
    EXPECT_EQ(grid.GetFlagNr(), 0);
    grid.setflagnr(70);
    EXPECT_EQ(grid.GetFlagNr(), 70);
    grid.sortFlags();
    EXPECT_EQ(grid.GetFlagNr(), 70);
    grid.LimitFlagNr();
    EXPECT_EQ(grid.GetFlagNr(), 63);
}

TEST(MapGrid, PlaceFlagComparesWithThePreviousFlagOnly)
{
    MapGrid grid;
    // A repeat of the flag just placed is refused and the number stays at 1; A, B, A is accepted.
    EXPECT_TRUE(grid.PlaceFlag(3, 3));
    EXPECT_FALSE(grid.PlaceFlag(3, 3));
    EXPECT_EQ(grid.GetFlagNr(), 1);
    EXPECT_TRUE(grid.PlaceFlag(4, 3));
    EXPECT_TRUE(grid.PlaceFlag(3, 3)); // A, B, A gives three flags
    EXPECT_EQ(grid.GetNoFlags(), 3);
    EXPECT_EQ(flagList(grid), (Flags{{3, 3}, {4, 3}, {3, 3}}));
}

TEST(MapGrid, FiveFlagsCountedWithoutMovingTheCurrentNumber)
{
    MapGrid grid;
    // Each placement moves the number one past the new flag, and counting leaves 5 since no empty
    // entry lies before it.
    placeAll(grid, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}});
    EXPECT_EQ(grid.GetFlagNr(), 5);
    EXPECT_EQ(grid.GetNoFlags(), 5);
    EXPECT_EQ(grid.GetFlagNr(), 5);
}

TEST(MapGrid, DeletingAFlagCompactsAndKeepsNamingTheNextFlag)
{
    MapGrid grid;
    placeAll(grid, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}});
    // Current 2 names the flag on (3, 1); placing on (0, 0) empties that entry and moves the
    // number to 3. Counting closes the gap, and 3 becomes the 2 flags before it, naming (4, 1).
    grid.setflagnr(2);
    EXPECT_TRUE(grid.PlaceFlag(0, 0));
    EXPECT_EQ(grid.GetFlagNr(), 3);
    EXPECT_EQ(grid.GetNoFlags(), 4);
    EXPECT_EQ(flagList(grid), (Flags{{1, 1}, {2, 1}, {4, 1}, {5, 1}}));
    EXPECT_EQ(grid.GetFlagNr(), 2); // the flag on (4, 1)
}

TEST(MapGrid, DeletingTheFirstFlag)
{
    MapGrid grid;
    placeAll(grid, {{1, 1}, {2, 1}, {3, 1}});
    grid.setflagnr(0);
    // Deleting from entry 0 moves the number to 1; once the gap closes no flag stands before it,
    // so it becomes 0.
    EXPECT_TRUE(grid.PlaceFlag(0, 0));
    EXPECT_EQ(grid.GetFlagNr(), 1);
    EXPECT_EQ(grid.GetNoFlags(), 2);
    EXPECT_EQ(flagList(grid), (Flags{{2, 1}, {3, 1}}));
    EXPECT_EQ(grid.GetFlagNr(), 0);
}

// Current numbers before and after counting, for flags in the given entries.
struct SortCase
{
    // Entries given a flag; before is the current number set ahead of counting, count and after
    // what GetNoFlags and GetFlagNr must give.
    std::vector<int> filled;
    int16_t before;
    int16_t count;
    int16_t after;
};

class SortFlagsCurrent : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortFlagsCurrent, FollowsItsFlag)
{
    const SortCase &c = GetParam();
    MapGrid grid;
    // Entry e gets x = e + 1 and y = 2, so no filled entry reads (0, 0), and x tells which entry a
    // flag came from.
    for (int e : c.filled) {
        int16_t nr = static_cast<int16_t>(e);
        grid.SetFlagX(nr, static_cast<int16_t>(e + 1));
        grid.SetFlagY(nr, 2);
    }
    grid.setflagnr(c.before);
    EXPECT_EQ(grid.GetNoFlags(), c.count);
    EXPECT_EQ(grid.GetFlagNr(), c.after);
    // Order kept, gaps closed.
    for (int16_t j = 0; j < c.count; ++j) {
        int16_t nr = j;
        EXPECT_EQ(grid.GetFlagX(nr), float(c.filled[j] + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SortFlagsCurrent,
    ::testing::Values(SortCase{{0, 1, 2}, 10, 3, 3},      // past the end: one past the last flag
                      SortCase{{0, 3, 4}, 3, 3, 1},       // still the same flag
                      SortCase{{0, 3, 4}, 2, 3, 1},       // an empty entry names the next flag
                      SortCase{{5}, 63, 1, 1},            // nothing after it: n
                      SortCase{{}, 0, 0, 0},
                      SortCase{{1, 63}, 63, 2, 1}));

TEST(MapGrid, SortMatchesItsStatedOutcomeOnRandomTables)
{
    // Whatever the table: flags keep their order at the front, and a current
    // number c in 0..63 becomes the number of flags that stood before c.
    std::mt19937 rng(1234);
    for (int round = 0; round < 300; ++round) {
        MapGrid grid;
        std::vector<std::pair<float, float>> flags;
        std::vector<bool> filled(64);
        for (int16_t e = 0; e < 64; ++e) {
            filled[e] = rng() % 3 == 0;
            if (filled[e]) {
                int16_t nr = e;
                grid.SetFlagX(nr, int16_t(1 + rng() % 15));
                grid.SetFlagY(nr, int16_t(rng() % 16));
                flags.emplace_back(grid.GetFlagX(nr), grid.GetFlagY(nr));
            }
        }
        const int16_t current = int16_t(rng() % 64);
        grid.setflagnr(current);
        const int before = int(std::count(filled.begin(), filled.begin() + current, true));
        EXPECT_EQ(grid.GetNoFlags(), int16_t(flags.size()));
        EXPECT_EQ(grid.GetFlagNr(), before);
        EXPECT_EQ(flagList(grid), flags);
    }
}

// The flag compaction written out literally as the editor used to run it:
// 64 full bubble passes, an entry swapped onward whenever it is empty, the
// current number moving down when the empty entry before it passes.
void bubbleReference(std::array<Flag, 64> &flags, int16_t &current)
{
    for (int pass = 0; pass < 64; ++pass) {
        for (int j = 0; j < 63; ++j) {
            // An entry is empty only when both coordinates are 0.0; each swap moves it one place
            // toward the back.
            if (flags[j].x == 0.0f && flags[j].y == 0.0f) {
                // The current number follows its entry down when the empty entry just before it is
                // swapped past.
                if (current == j + 1)
                    current = static_cast<int16_t>(j);
                std::swap(flags[j], flags[j + 1]);
            }
        }
    }
}

TEST(MapGrid, SortMatchesTheBubblePassesOnRandomTables)
{
    std::mt19937 rng(98765);
    for (int round = 0; round < 2000; ++round) {
        MapGrid grid;
        std::array<Flag, 64> expected{};
        // From nearly empty to nearly full; coordinates reach below zero and
        // past the grid, and a single 0 does not make an entry empty.
        const unsigned density = 1 + rng() % 8;
        for (int16_t e = 0; e < 64; ++e) {
            if (rng() % 8 >= density)
                continue;
            const auto x = static_cast<int16_t>(int(rng() % 41) - 20);
            const auto y = static_cast<int16_t>(int(rng() % 41) - 20);
            int16_t nr = e;
            grid.SetFlagX(nr, x);
            grid.SetFlagY(nr, y);
            expected[e] = Flag{float(x), float(y)};
        }
        // Mostly inside the table, sometimes just past it or far beyond.
        int16_t current;
        // Cases 0 and 1 each come a quarter of the time, giving 64 to 103 or anything in 0 to
        // 32767; the other half stays in 0 to 63.
        switch (rng() % 4) {
        case 0: current = static_cast<int16_t>(64 + rng() % 40); break;
        case 1: current = static_cast<int16_t>(rng() % 32768); break;
        default: current = static_cast<int16_t>(rng() % 64); break;
        }
        grid.setflagnr(current);
        bubbleReference(expected, current);

        grid.sortFlags();
        ASSERT_EQ(grid.GetFlagNr(), current) << "round " << round;
        for (int j = 0; j < 64; ++j) {
            ASSERT_EQ(grid.flags()[j].x, expected[j].x) << "round " << round << ", entry " << j;
            ASSERT_EQ(grid.flags()[j].y, expected[j].y) << "round " << round << ", entry " << j;
        }
    }
}

TEST(MapGrid, SixtyFourFlagsAndTheSixtyFifthMovesTheLast)
{
    MapGrid grid;
    int placed = 0;
    // Row by row, skipping (0, 0): 15 cells on row 0 and 16 on rows 1 to 3 make 63, and the 64th
    // is (0, 4).
    for (int y = 0; y < 16 && placed < 64; ++y) {
        for (int x = 0; x < 16 && placed < 64; ++x) {
            if (x == 0 && y == 0)
                continue;
            EXPECT_TRUE(grid.PlaceFlag(x, y));
            grid.LimitFlagNr();
            ++placed;
        }
    }
    EXPECT_EQ(grid.GetFlagNr(), 63);
    EXPECT_EQ(grid.GetNoFlags(), 64);
    // The 65th placement is accepted at number 63 and pushes it to 64; after the limit, entry 63
    // holds (9, 9) in place of (0, 4).
    EXPECT_TRUE(grid.PlaceFlag(9, 9));
    EXPECT_EQ(grid.GetFlagNr(), 64); // until the limit runs
    grid.LimitFlagNr();
    int16_t last = 63;
    EXPECT_EQ(grid.GetFlagX(last), 9.0f);
    EXPECT_EQ(grid.GetFlagY(last), 9.0f);
    EXPECT_EQ(grid.GetNoFlags(), 64);
}

TEST(MapGrid, PlaceFlagWithACurrentNumberOffTheTablePlacesNothing)
{
    MapGrid grid;
    // With the number past entry 63, PlaceFlag returns false and writes no entry.
    grid.setflagnr(70);
    EXPECT_FALSE(grid.PlaceFlag(3, 3));
    EXPECT_EQ(grid.GetNoFlags(), 0);
}
