// The flags as a route: insert, move and delete anywhere in the order, and
// reverse it, each keeping the current number on the flag it named.

#include "routegrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using namespace mobrex;

namespace {

using Cell = RouteCell;
using Edit = MapGrid::RouteEdit;

// Flags on (1, 1), (2, 1), ... (n, 1), wrapping to the next rows.
Route line(int n)
{
    // x runs from 1 to 15, and y steps down a row every 15 flags. No flag lands in column 0 or on
    // the cross, and neighbours in the route never share a cell; line(64) ends at (4, 5).
    Route out;
    for (int i = 0; i < n; ++i)
        out.emplace_back(1 + i % 15, 1 + i / 15);
    return out;
}

enum class Op { Insert, InsertAt, Move, Delete, Reverse };

struct RouteCase
{
    std::string name;
    Route route;
    int16_t current;
    Op op;
    // nr is ignored by Insert, Delete and Reverse; x and y are ignored by Reverse.
    int nr, x, y; // nr for InsertAt and Move only
    Edit result;
    Route after;
    int16_t currentAfter;
};

void PrintTo(const RouteCase &c, std::ostream *os)
{
    *os << c.name;
}

class RouteEdits : public testing::TestWithParam<RouteCase>
{
};

TEST_P(RouteEdits, ChangeTheOrderAndKeepTheCurrentFlag)
{
    const RouteCase &c = GetParam();
    MapGrid grid = withRoute(c.route, c.current);
    const MapGrid before = grid;
    // Every Op sets result in the switch; for Reverse the returned bool becomes Changed or
    // Unchanged.
    Edit result = Edit::Changed;
    switch (c.op) {
    // Insert puts the new flag at the current number, before the flag it named, and the current
    // number moves up with that flag; at current 5 of 5 it appends and becomes 6. With 63 flags
    // and current 63, the 64th is appended, but current stays 63 because the table holds at most
    // 64. A 65th gives TableFull. The cross gives OnCross, and the cell of a neighbour gives
    // BesideSame.
    case Op::Insert: result = grid.insertFlag(c.x, c.y); break;
    // InsertAt puts the flag at index nr, from 0 up to the count inclusive; beyond that it gives
    // NoFlag. The current number moves up by one when nr is at or below it, so 3 becomes 4 when nr
    // is 2, and 1 stays 1.
    case Op::InsertAt: result = grid.insertFlagAt(int16_t(c.nr), c.x, c.y); break;
    // Move changes a flag's cell and never the current number. Its own cell gives Unchanged, the
    // cell of the flag before or after gives BesideSame, and a flag further along may share a
    // cell.
    case Op::Move: result = grid.moveFlag(int16_t(c.nr), c.x, c.y); break;
    // Delete removes the current flag if it stands on that cell, otherwise the lowest-numbered
    // flag there. The current number drops by one only when the removed flag came before it, so it
    // still names the same flag, or the end when the last flag was current. The cross holds no
    // flag, so deleting there gives NoFlag.
    case Op::Delete: result = grid.deleteFlagAt(c.x, c.y); break;
    // Reverse maps current c to n-1-c, except that c equal to n stays n: with 5 flags, 0 becomes 4
    // and 1 becomes 3. A route that reads the same both ways still reports Changed, since its
    // current number moves from 0 to 2; one flag is Unchanged.
    case Op::Reverse: result = grid.reverseRoute() ? Edit::Changed : Edit::Unchanged; break;
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(routeOf(grid), c.after);
    EXPECT_EQ(grid.GetFlagNr(), c.currentAfter);
    // Unchanged and every refusal must leave the map as it was.
    if (result != Edit::Changed) {
        EXPECT_EQ(grid, before) << "a refusal leaves the map as it was";
    }
}

Route five = line(5); // (1,1) .. (5,1)

Route with(Route r, size_t at, Cell c)
{
    r.insert(r.begin() + at, c);
    return r;
}

Route without(Route r, size_t at)
{
    r.erase(r.begin() + at);
    return r;
}

Route replaced(Route r, size_t at, Cell c)
{
    r[at] = c;
    return r;
}

Route reversed(Route r)
{
    std::reverse(r.begin(), r.end());
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RouteEdits,
    testing::Values(
        RouteCase{"InsertAtTheStart", five, 0, Op::Insert, 0, 9, 9, Edit::Changed, with(five, 0, {9, 9}), 1},
        RouteCase{"InsertInTheMiddle", five, 3, Op::Insert, 0, 9, 9, Edit::Changed, with(five, 3, {9, 9}), 4},
        RouteCase{"InsertPastTheLastAppends", five, 5, Op::Insert, 0, 9, 9, Edit::Changed, with(five, 5, {9, 9}), 6},
        RouteCase{"InsertIntoAnEmptyRoute", {}, 0, Op::Insert, 0, 0, 4, Edit::Changed, {{0, 4}}, 1},
        RouteCase{"InsertThe64th", line(63), 63, Op::Insert, 0, 9, 9, Edit::Changed, with(line(63), 63, {9, 9}), 63},
        RouteCase{"InsertThe64thInFront", line(63), 10, Op::Insert, 0, 9, 9, Edit::Changed, with(line(63), 10, {9, 9}), 11},
        RouteCase{"InsertIntoAFullTable", line(64), 10, Op::Insert, 0, 9, 9, Edit::TableFull, line(64), 10},
        RouteCase{"InsertOnTheCross", five, 2, Op::Insert, 0, 0, 0, Edit::OnCross, five, 2},
        RouteCase{"InsertBesideTheSameCell", five, 2, Op::Insert, 0, 2, 1, Edit::BesideSame, five, 2},
        RouteCase{"InsertBetweenTwoFlagsKeepsTheCurrentFlag", five, 3, Op::InsertAt, 2, 9, 9, Edit::Changed,
                  with(five, 2, {9, 9}), 4},
        RouteCase{"InsertBetweenBehindTheCurrentFlag", five, 1, Op::InsertAt, 2, 9, 9, Edit::Changed,
                  with(five, 2, {9, 9}), 1},
        RouteCase{"InsertBetweenAsTheNewStart", five, 0, Op::InsertAt, 0, 9, 9, Edit::Changed, with(five, 0, {9, 9}), 1},
        RouteCase{"InsertBetweenAfterTheLast", five, 5, Op::InsertAt, 5, 9, 9, Edit::Changed, with(five, 5, {9, 9}), 6},
        RouteCase{"InsertBetweenOnTheCellOfOne", five, 3, Op::InsertAt, 2, 3, 1, Edit::BesideSame, five, 3},
        RouteCase{"InsertBetweenOnTheCross", five, 3, Op::InsertAt, 2, 0, 0, Edit::OnCross, five, 3},
        RouteCase{"InsertBetweenPastTheEnd", five, 3, Op::InsertAt, 6, 9, 9, Edit::NoFlag, five, 3},
        RouteCase{"InsertBetweenIntoAFullTable", line(64), 3, Op::InsertAt, 2, 9, 9, Edit::TableFull, line(64), 3},
        RouteCase{"MoveTheFirst", five, 4, Op::Move, 0, 9, 9, Edit::Changed, replaced(five, 0, {9, 9}), 4},
        RouteCase{"MoveOneInTheMiddle", five, 0, Op::Move, 2, 9, 9, Edit::Changed, replaced(five, 2, {9, 9}), 0},
        RouteCase{"MoveTheLast", five, 5, Op::Move, 4, 9, 9, Edit::Changed, replaced(five, 4, {9, 9}), 5},
        RouteCase{"MoveOntoTheCross", five, 2, Op::Move, 2, 0, 0, Edit::OnCross, five, 2},
        RouteCase{"MoveOntoTheFlagBefore", five, 2, Op::Move, 2, 2, 1, Edit::BesideSame, five, 2},
        RouteCase{"MoveOntoTheFlagAfter", five, 2, Op::Move, 2, 4, 1, Edit::BesideSame, five, 2},
        RouteCase{"MoveOntoAFlagFurtherOn", five, 2, Op::Move, 0, 3, 1, Edit::Changed, replaced(five, 0, {3, 1}), 2},
        RouteCase{"MoveOntoItsOwnCell", five, 2, Op::Move, 2, 3, 1, Edit::Unchanged, five, 2},
        RouteCase{"MoveNoFlag", five, 2, Op::Move, 5, 9, 9, Edit::NoFlag, five, 2},
        RouteCase{"MoveThe64th", line(64), 63, Op::Move, 63, 9, 9, Edit::Changed, replaced(line(64), 63, {9, 9}), 63},
        RouteCase{"DeleteTheFirst", five, 3, Op::Delete, 0, 1, 1, Edit::Changed, without(five, 0), 2},
        RouteCase{"DeleteTheCurrentInTheMiddle", five, 2, Op::Delete, 0, 3, 1, Edit::Changed, without(five, 2), 2},
        RouteCase{"DeleteTheLastWhileCurrent", five, 4, Op::Delete, 0, 5, 1, Edit::Changed, without(five, 4), 4},
        RouteCase{"DeleteAfterTheCurrent", five, 1, Op::Delete, 0, 4, 1, Edit::Changed, without(five, 3), 1},
        RouteCase{"DeleteTheCurrentOfTwoOnACell", {{1, 1}, {2, 2}, {1, 1}}, 2, Op::Delete, 0, 1, 1, Edit::Changed,
                  {{1, 1}, {2, 2}}, 2},
        RouteCase{"DeleteTheLowestOfTwoOnACell", {{1, 1}, {2, 2}, {1, 1}}, 1, Op::Delete, 0, 1, 1, Edit::Changed,
                  {{2, 2}, {1, 1}}, 0},
        RouteCase{"DeleteFromA64FlagTable", line(64), 63, Op::Delete, 0, 1, 1, Edit::Changed, without(line(64), 0), 62},
        RouteCase{"DeleteWhereNoFlagStands", five, 2, Op::Delete, 0, 9, 9, Edit::NoFlag, five, 2},
        RouteCase{"DeleteOnTheCross", five, 5, Op::Delete, 0, 0, 0, Edit::NoFlag, five, 5},
        RouteCase{"ReverseWithTheCurrentFirst", five, 0, Op::Reverse, 0, 0, 0, Edit::Changed, reversed(five), 4},
        RouteCase{"ReverseWithTheCurrentInTheMiddle", five, 1, Op::Reverse, 0, 0, 0, Edit::Changed, reversed(five), 3},
        RouteCase{"ReverseWithTheCurrentPastTheLast", five, 5, Op::Reverse, 0, 0, 0, Edit::Changed, reversed(five), 5},
        RouteCase{"ReverseAFullTable", line(64), 63, Op::Reverse, 0, 0, 0, Edit::Changed, reversed(line(64)), 0},
        RouteCase{"ReverseOneFlag", {{3, 3}}, 1, Op::Reverse, 0, 0, 0, Edit::Unchanged, {{3, 3}}, 1},
        RouteCase{"ReverseARouteThatReadsTheSameBothWays", {{1, 1}, {2, 2}, {1, 1}}, 0, Op::Reverse, 0, 0, 0,
                  Edit::Changed, {{1, 1}, {2, 2}, {1, 1}}, 2}),
    [](const testing::TestParamInfo<RouteCase> &info) { return info.param.name; });

TEST(RoutePick, AClickPicksTheLowestFlagOnTheCellThenTheNextOnesInTurn)
{
    // Flags 0, 2 and 4 share (1, 1); the current flag 3 stands elsewhere.
    MapGrid grid = withRoute({{1, 1}, {2, 2}, {1, 1}, {3, 3}, {1, 1}}, 3);
    // When the current flag is not on the cell, the lowest number there is picked.
    EXPECT_EQ(grid.flagToPick(1, 1), 0);
    grid.setflagnr(0);
    // When the current flag stands on the cell, the next higher number there is picked, wrapping
    // round to the lowest after the last.
    EXPECT_EQ(grid.flagToPick(1, 1), 2);
    grid.setflagnr(2);
    EXPECT_EQ(grid.flagToPick(1, 1), 4);
    grid.setflagnr(4);
    EXPECT_EQ(grid.flagToPick(1, 1), 0) << "round again";
    EXPECT_EQ(grid.flagToPick(3, 3), 3);
    // -1 means no flag stands on the cell.
    EXPECT_EQ(grid.flagToPick(9, 9), -1);
    EXPECT_EQ(grid.flagToPick(0, 0), -1) << "empty entries stand on the cross";
}

TEST(RouteGaps, EditsWorkOnATableWithGapsAsOnTheClosedOne)
{
    // Entry 1 is emptied by hand, leaving a gap in the table. The expected values match closing
    // the gap first, which moves the current number from 3 to 2 and keeps it on (4, 1), and then
    // inserting before it, which brings it back to 3.
    MapGrid grid = withRoute(five, 3);
    int16_t nr = 1;
    grid.SetFlagX(nr, 0);
    grid.SetFlagY(nr, 0); // entry 1 emptied, as the cross does, not yet counted
    EXPECT_EQ(grid.insertFlag(9, 9), Edit::Changed);
    EXPECT_EQ(routeOf(grid), (Route{{1, 1}, {3, 1}, {9, 9}, {4, 1}, {5, 1}}));
    EXPECT_EQ(grid.GetFlagNr(), 3) << "still the flag on (4, 1)";
}

} // namespace
