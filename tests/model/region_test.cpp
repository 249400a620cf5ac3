// Regions of the grid: blocks of cells moved, flipped and rotated with the
// flags that stand on them, refused at the cross and the grid's edges; the
// cells put down from the clipboard; and the clipboard's text form.

#include "routegrid.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace mobrex;

namespace {

using Edit = MapGrid::RegionEdit;
using Turn = CellBlock::Turn;

// One painted cell: column x, row y and the value PaintCell writes there.
struct Cell
{
    int x, y;
    int32_t value;
};
using Cells = std::vector<Cell>;

// Flags are laid first through withRoute, then the cells are painted; the current number is 0
// unless given.
MapGrid gridWith(const Cells &cells, const Route &route, int16_t current = 0)
{
    MapGrid grid = withRoute(route, current);
    for (const Cell &c : cells)
        grid.PaintCell(c.x, c.y, c.value);
    return grid;
}

// The cells other than 0, column by column.
Cells cellsOf(const MapGrid &grid)
{
    // The scan takes x in the outer loop and y in the inner one, so expected lists must also run
    // column by column, or the order-sensitive text comparison fails.
    Cells out;
    for (int x = 0; x < MapGrid::Size; ++x)
        for (int y = 0; y < MapGrid::Size; ++y)
            if (grid.cells()[x][y] != 0)
                out.push_back({x, y, grid.cells()[x][y]});
    return out;
}

// Text forms make failures readable and compare lists in order, so a wrong order fails as surely
// as a wrong value.
std::string text(const Cells &cells)
{
    std::string out;
    for (const Cell &c : cells)
        out += "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")=" + std::to_string(c.value) + " ";
    return out;
}

std::string text(const Route &route)
{
    std::string out;
    for (auto [x, y] : route)
        out += "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
    return out;
}

// A move by (dx, dy), or a turn.
struct Op
{
    // Set for a move by that offset; unset for a turn of the kind in turn.
    std::optional<QPoint> by;
    Turn turn = Turn::FlipLeftRight;
};
Op move(int dx, int dy)
{
    // Only by is initialised, so turn keeps its default of FlipLeftRight, which a move ignores.
    return {QPoint(dx, dy)};
}
Op turn(Turn t)
{
    return {std::nullopt, t};
}

// One table row: the area and the operation, the cells and route before, the expected result, and
// for Changed the cells and route after.
struct RegionCase
{
    std::string name;
    QRect area;
    Op op;
    Cells cells;
    Route route;
    Edit result;
    Cells cellsAfter; // for Changed only: the refusals leave the map as it was
    Route routeAfter;
};

void PrintTo(const RegionCase &c, std::ostream *os)
{
    *os << c.name;
}

class RegionEdits : public testing::TestWithParam<RegionCase>
{
};

TEST_P(RegionEdits, MoveTheCellsWithTheirFlagsOrRefuseLeavingTheMapAsItWas)
{
    const RegionCase &c = GetParam();
    // Every case starts with current number 1, and afterwards checks that it is still 1 whatever
    // the edit did.
    MapGrid grid = gridWith(c.cells, c.route, 1);
    const MapGrid before = grid;
    // The table shows that turnRegion keeps the area's top-left cell fixed. For a w by h area,
    // clockwise sends offset (dx, dy) to (h-1-dy, dx) and counter-clockwise sends it to (dy,
    // w-1-dx). In the whole-map clockwise case, the flag at (3, 1) goes to (14, 3) and the value
    // at (0, 0) goes to (15, 0).
    const Edit result = c.op.by ? grid.moveRegion(c.area, *c.op.by) : grid.turnRegion(c.area, c.op.turn);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(grid.GetFlagNr(), 1) << "the current number stays";
    // whyRefused gives an empty text for Changed and Unchanged, and a reason for every refusal.
    EXPECT_EQ(MapGrid::whyRefused(result).isEmpty(), result == Edit::Changed || result == Edit::Unchanged);
    // Unchanged and every refusal must leave the grid equal to the copy taken before the edit, so
    // no refusal may be partial.
    if (result != Edit::Changed) {
        EXPECT_EQ(grid, before);
        return;
    }
    // Expected lists follow cellsOf's column-by-column order, and the route is compared in its
    // flag order, empty entries left out as routeOf leaves them.
    EXPECT_EQ(text(cellsOf(grid)), text(c.cellsAfter));
    EXPECT_EQ(text(routeOf(grid)), text(c.routeAfter)) << "the route in its order";
}

// The whole grid as an area, used by the whole-map cases.
const QRect All = MapGrid::wholeGrid();

// Rules the moves show. A block replaces every cell it lands on, zeros included, so in
// ReplacingTheCellsUnderIt the -1 and the 2 in column 5 are gone. Zeros pushed off the edge are
// dropped, but a non-zero value or a flag pushed off refuses the edit with OffGrid. Only flags
// inside the area move. A value may land on the cross, but a flag there gives OnCross. A flag
// landing on the cell of the flag just before or after it gives BesideSame, while a flag further
// along the route may share its cell.
INSTANTIATE_TEST_SUITE_P(
    Table, RegionEdits,
    testing::Values(
        // Moves
        RegionCase{"OneCellRight", {5, 5, 1, 1}, move(1, 0), {{5, 5, 1}}, {}, Edit::Changed, {{6, 5, 1}}, {}},
        RegionCase{"OneCellUnderAFlagThatStandsOutside", {5, 5, 1, 1}, move(1, 0), {{5, 5, 1}}, {{6, 5}},
                   Edit::Changed, {{6, 5, 1}}, {{6, 5}}},
        RegionCase{"ABlockWithAFlagInsideAndOneOutside", {2, 2, 2, 2}, move(0, 3), {{2, 2, 1}, {3, 3, -1}, {9, 9, 4}},
                   {{3, 3}, {9, 9}}, Edit::Changed, {{2, 5, 1}, {3, 6, -1}, {9, 9, 4}}, {{3, 6}, {9, 9}}},
        RegionCase{"OverlappingItsOwnPlace", {3, 3, 3, 1}, move(1, 0), {{3, 3, 1}, {4, 3, 2}, {5, 3, 3}}, {},
                   Edit::Changed, {{4, 3, 1}, {5, 3, 2}, {6, 3, 3}}, {}},
        RegionCase{"ReplacingTheCellsUnderIt", {3, 3, 1, 2}, move(2, 0), {{3, 3, 1}, {5, 3, -1}, {5, 4, 2}}, {},
                   Edit::Changed, {{5, 3, 1}}, {}},
        RegionCase{"ARowAtTheTopEdgeUpZerosDropped", {4, 0, 4, 2}, move(0, -1), {{5, 1, 1}, {7, 1, 2}}, {},
                   Edit::Changed, {{5, 0, 1}, {7, 0, 2}}, {}},
        RegionCase{"AZeroOffTheLeftEdgeDropped", {0, 3, 2, 1}, move(-1, 0), {{1, 3, 1}}, {}, Edit::Changed,
                   {{0, 3, 1}}, {}},
        RegionCase{"AValueOffTheRightEdge", {14, 3, 2, 1}, move(1, 0), {{15, 3, 1}}, {}, Edit::OffGrid, {}, {}},
        RegionCase{"AValueOffTheBottomRightCorner", {15, 15, 1, 1}, move(1, 1), {{15, 15, -1}}, {}, Edit::OffGrid,
                   {}, {}},
        RegionCase{"AFlagOffTheBottomEdge", {3, 15, 1, 1}, move(0, 1), {}, {{3, 15}}, Edit::OffGrid, {}, {}},
        RegionCase{"AFlagOntoTheCross", {1, 0, 1, 1}, move(-1, 0), {}, {{1, 0}}, Edit::OnCross, {}, {}},
        RegionCase{"AValueOntoTheCross", {1, 1, 1, 1}, move(-1, -1), {{1, 1, 4}}, {}, Edit::Changed, {{0, 0, 4}}, {}},
        RegionCase{"AFlagOntoTheFlagAfterIt", {5, 5, 1, 1}, move(2, 0), {}, {{5, 5}, {7, 5}}, Edit::BesideSame, {},
                   {}},
        RegionCase{"AFlagOntoAFlagFurtherOn", {5, 5, 1, 1}, move(2, 0), {}, {{5, 5}, {9, 9}, {7, 5}}, Edit::Changed,
                   {}, {{7, 5}, {9, 9}, {7, 5}}},
        RegionCase{"ByNothing", {5, 5, 2, 2}, move(0, 0), {{5, 5, 1}}, {{6, 6}}, Edit::Unchanged, {}, {}},
        RegionCase{"TheWholeMapRight", All, move(1, 0), {{0, 0, 1}, {14, 15, 2}}, {{0, 5}, {14, 14}}, Edit::Changed,
                   {{1, 0, 1}, {15, 15, 2}}, {{1, 5}, {15, 14}}},
        RegionCase{"TheWholeMapLeftWithAValueInColumn0", All, move(-1, 0), {{0, 7, 1}}, {}, Edit::OffGrid, {}, {}},
        RegionCase{"TheWholeMapUpWithAFlagInRow0", All, move(0, -1), {}, {{6, 0}}, Edit::OffGrid, {}, {}},
        RegionCase{"TheWholeMapLeftOntoTheCross", All, move(-1, 0), {}, {{1, 0}, {5, 5}}, Edit::OnCross, {}, {}},
        // Flips and rotations
        RegionCase{"OneCellRotated", {4, 4, 1, 1}, turn(Turn::RotateClockwise), {{4, 4, 1}}, {{4, 4}},
                   Edit::Unchanged, {}, {}},
        RegionCase{"ARowFlippedLeftRight", {2, 4, 4, 1}, turn(Turn::FlipLeftRight),
                   {{2, 4, 1}, {3, 4, 2}, {4, 4, 3}, {5, 4, 4}}, {{2, 4}, {9, 9}}, Edit::Changed,
                   {{2, 4, 4}, {3, 4, 3}, {4, 4, 2}, {5, 4, 1}}, {{5, 4}, {9, 9}}},
        RegionCase{"ARowFlippedTopBottom", {2, 4, 4, 1}, turn(Turn::FlipTopBottom), {{2, 4, 1}, {3, 4, 2}}, {{2, 4}},
                   Edit::Unchanged, {}, {}},
        RegionCase{"ARowRotatedClockwiseDownTheRightEdge", {12, 4, 4, 1}, turn(Turn::RotateClockwise),
                   {{12, 4, 1}, {13, 4, 2}, {15, 4, 4}}, {{15, 4}}, Edit::Changed, {{12, 4, 1}, {12, 5, 2}, {12, 7, 4}},
                   {{12, 7}}},
        RegionCase{"ARowAtTheBottomRotatedOffTheGrid", {2, 15, 4, 1}, turn(Turn::RotateClockwise), {{3, 15, 1}}, {},
                   Edit::OffGrid, {}, {}},
        RegionCase{"ARowAtTheBottomRotatedWithZerosAfterItsFirstValue", {2, 15, 4, 1}, turn(Turn::RotateClockwise),
                   {{2, 15, 1}}, {}, Edit::Unchanged, {}, {}},
        RegionCase{"AColumnRotatedCounterClockwise", {3, 2, 1, 3}, turn(Turn::RotateCounterClockwise),
                   {{3, 2, 1}, {3, 3, 2}, {3, 4, 3}}, {{3, 4}}, Edit::Changed, {{3, 2, 1}, {4, 2, 2}, {5, 2, 3}},
                   {{5, 2}}},
        RegionCase{"ABlockRotatedOverAFlagOutside", {2, 2, 2, 1}, turn(Turn::RotateClockwise), {{2, 2, 1}, {3, 2, -1}},
                   {{2, 3}}, Edit::Changed, {{2, 2, 1}, {2, 3, -1}}, {{2, 3}}},
        RegionCase{"AFlagRotatedOntoTheCrossInTheTopLeftCorner", {0, 0, 2, 2}, turn(Turn::RotateClockwise), {},
                   {{0, 1}}, Edit::OnCross, {}, {}},
        RegionCase{"TheTopLeftCornerRotatedAroundTheCross", {0, 0, 2, 2}, turn(Turn::RotateCounterClockwise),
                   {{0, 0, 1}, {1, 0, 2}}, {{1, 1}}, Edit::Changed, {{0, 0, 2}, {0, 1, 1}}, {{1, 0}}},
        RegionCase{"TheWholeMapFlippedLeftRight", All, turn(Turn::FlipLeftRight), {{0, 5, 1}, {15, 5, -1}},
                   {{1, 2}, {14, 9}}, Edit::Changed, {{0, 5, -1}, {15, 5, 1}}, {{14, 2}, {1, 9}}},
        RegionCase{"TheWholeMapFlippedTopBottomWithAFlagOnTheBottomLeft", All, turn(Turn::FlipTopBottom), {},
                   {{0, 15}}, Edit::OnCross, {}, {}},
        RegionCase{"TheWholeMapRotatedClockwise", All, turn(Turn::RotateClockwise), {{0, 0, 1}, {15, 15, 2}},
                   {{3, 1}, {15, 15}}, Edit::Changed, {{0, 15, 2}, {15, 0, 1}}, {{14, 3}, {0, 15}}},
        RegionCase{"TheWholeMapRotatedCounterClockwiseCornerFlag", All, turn(Turn::RotateCounterClockwise), {},
                   {{15, 0}}, Edit::OnCross, {}, {}}),
    [](const testing::TestParamInfo<RegionCase> &info) { return info.param.name; });

// A grid of many values, with flags inside and outside the areas below and
// none in a corner (a corner turns onto the cross).
MapGrid busyGrid()
{
    // Values are (7x + 3y) mod 6 - 1, from -1 to 4, so -1 and 0 both occur. Row 0 runs -1, 0, 1,
    // 2, 3, 4 and then repeats every six columns, which is the first line the round-trip test
    // expects.
    Cells cells;
    for (int x = 0; x < MapGrid::Size; ++x)
        for (int y = 0; y < MapGrid::Size; ++y)
            cells.push_back({x, y, (x * 7 + y * 3) % 6 - 1});
    // Two flags share (5, 5), some flags stand inside the test areas and some outside, and the
    // current number is 2.
    return gridWith(cells, {{5, 5}, {6, 5}, {1, 9}, {14, 2}, {7, 6}, {5, 5}, {12, 12}}, 2);
}

// A rotation of a block that is not square replaces the cells it comes to:
// here they are 0, so that turning back gives the start.
MapGrid busyAround(const QRect &area)
{
    MapGrid grid = busyGrid();
    // turned is the footprint after a quarter turn, with the same top-left cell and the width and
    // height swapped. Its cells outside the area are zeroed, so the first turn only covers zeros
    // and the later turns can bring the start back. For {3, 5, 6, 1}, turned is {3, 5, 1, 6}, and
    // cells (3, 6) to (3, 10) are zeroed.
    const QRect turned(area.topLeft(), area.size().transposed());
    for (int x = turned.left(); x <= turned.right(); ++x)
        for (int y = turned.top(); y <= turned.bottom(); ++y)
            if (!area.contains(x, y))
                grid.PaintCell(x, y, 0);
    return grid;
}

TEST(RegionTurns, FourRotationsOrTwoFlipsGiveTheStartAndAMoveBackDoesToo)
{
    // A single cell, a 6 by 1 row, a 1 by 6 column, a 3 by 2 block and the whole grid.
    const QRect areas[] = {{5, 5, 1, 1}, {3, 5, 6, 1}, {5, 3, 1, 6}, {4, 4, 3, 2}, MapGrid::wholeGrid()};
    for (const QRect &area : areas) {
        SCOPED_TRACE(testing::Message() << area.x() << "," << area.y() << " " << area.width() << "x" << area.height());
        const MapGrid start = busyAround(area);
        const QRect turned(area.topLeft(), area.size().transposed());
        for (Turn t : {Turn::RotateClockwise, Turn::RotateCounterClockwise}) {
            MapGrid grid = start;
            // Each quarter turn swaps the block's width and height about its fixed top-left cell,
            // so the area used alternates between area and turned.
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(grid.turnRegion(i % 2 == 0 ? area : turned, t), area.width() == 1 && area.height() == 1 ? Edit::Unchanged : Edit::Changed);
            EXPECT_EQ(grid, start);
        }
        MapGrid grid = start;
        // A clockwise turn of area followed by a counter-clockwise turn of the swapped footprint
        // returns the grid to start.
        grid.turnRegion(area, Turn::RotateClockwise);
        grid.turnRegion(turned, Turn::RotateCounterClockwise);
        EXPECT_EQ(grid, start) << "counter-clockwise undoes clockwise";
        // Each flip is its own inverse; grid carries on from the undone rotation, which already
        // equals start.
        for (Turn t : {Turn::FlipLeftRight, Turn::FlipTopBottom}) {
            grid.turnRegion(area, t);
            grid.turnRegion(area, t);
            EXPECT_EQ(grid, start);
        }
    }
    // Inside the grid, with nothing else in the way, a block moved there and
    // back is where it was.
    MapGrid grid = gridWith({{4, 4, 1}, {5, 5, -1}}, {{4, 4}, {9, 9}});
    // The move by (7, 3) puts the 2 by 2 block at (11, 7), so the move back uses that area and the
    // opposite offset. The flag at (4, 4) travels with the block and (9, 9) stays where it is.
    ASSERT_EQ(grid.moveRegion({4, 4, 2, 2}, {7, 3}), Edit::Changed);
    ASSERT_EQ(grid.moveRegion({11, 7, 2, 2}, {-7, -3}), Edit::Changed);
    EXPECT_EQ(grid, gridWith({{4, 4, 1}, {5, 5, -1}}, {{4, 4}, {9, 9}}));
}

TEST(RegionLift, TakesTheCellsAndTheFlagsOnThemByNumber)
{
    const MapGrid grid = gridWith({{2, 3, 1}, {4, 3, -1}}, {{9, 9}, {4, 3}, {2, 4}, {4, 3}});
    // Block coordinates count from the area's top-left corner: (2, 3) becomes (0, 0) and (4, 3)
    // becomes (2, 0).
    const CellBlock block = grid.lift({2, 3, 3, 2});
    EXPECT_EQ(block.size(), QSize(3, 2));
    EXPECT_EQ(block.value(0, 0), 1);
    EXPECT_EQ(block.value(2, 0), -1);
    EXPECT_EQ(block.value(1, 1), 0);
    // Flags inside the area are listed by their route number with their block offset. Flag 0 at
    // (9, 9) lies outside and is not listed, while both flags on (4, 3) are, as numbers 1 and 3.
    const std::vector<CellBlock::BlockFlag> flags = {{1, {2, 0}}, {2, {0, 1}}, {3, {2, 0}}};
    EXPECT_EQ(block.flags(), flags);
    // Unused flag entries stand on the cross, so lifting the corner cell must not report them as
    // flags.
    EXPECT_TRUE(grid.lift({0, 0, 1, 1}).flags().empty()) << "the empty entries are no flags on the cross";
}

TEST(RegionPlace, PutsCellsOnlyAndDropsWhatFallsOffTheGrid)
{
    MapGrid grid = gridWith({{15, 15, 3}}, {{14, 14}});
    CellBlock block(QSize(3, 2));
    block.setValue(0, 0, 1);
    block.setValue(1, 0, -1);
    block.setValue(2, 1, 4);
    block.addFlag(0, {0, 0}); // a block's flags are never put down
    // At (14, 14) the block's third column falls at x 16 and is dropped, taking the 4 at block (2,
    // 1) with it, where moveRegion would refuse. The zero at block (1, 1) overwrites the 3 at (15,
    // 15), and the flag at (14, 14) stays where it is.
    EXPECT_TRUE(grid.placeCells({14, 14}, block));
    EXPECT_EQ(text(cellsOf(grid)), text(Cells{{14, 14, 1}, {15, 14, -1}})) << "the 3 under the block replaced";
    EXPECT_EQ(text(routeOf(grid)), text(Route{{14, 14}}));
    // placeCells returns whether any cell changed, so placing the same block again gives false.
    EXPECT_FALSE(grid.placeCells({14, 14}, block)) << "the same cells again change nothing";
}

struct TextCase
{
    const char *name;
    QString text;
    std::optional<QSize> size; // nothing: refused
    // The values row by row, left to right within each row, in the order the loop below reads
    // them.
    std::vector<int32_t> values;
};

TEST(CellBlockText, ReadsItsOwnFormAndWhatAnEditorLeavesRefusingTheRest)
{
    // The text form is one row per line, with values split by spaces or tabs. CR LF and a missing
    // last line end are accepted. Empty text, blank or uneven rows, words, fractions, values
    // outside -32768 to 32767, and more than 16 columns or rows are refused.
    const TextCase cases[] = {
        {"own form", QStringLiteral("1 0 -1\n4 2 3\n"), QSize(3, 2), {1, 0, -1, 4, 2, 3}},
        {"CR LF", QStringLiteral("1 0\r\n-1 4\r\n"), QSize(2, 2), {1, 0, -1, 4}},
        {"no last line end", QStringLiteral("7 8\n9 10"), QSize(2, 2), {7, 8, 9, 10}},
        {"one value", QStringLiteral("-1"), QSize(1, 1), {-1}},
        {"tabs and runs of spaces", QStringLiteral("1\t 2  3 \n"), QSize(3, 1), {1, 2, 3}},
        {"16-bit edges", QStringLiteral("-32768 32767\n"), QSize(2, 1), {-32768, 32767}},
        {"empty", QString(), std::nullopt, {}},
        {"a blank line", QStringLiteral("\n"), std::nullopt, {}},
        {"rows of two lengths", QStringLiteral("1 2\n3\n"), std::nullopt, {}},
        {"an empty row inside", QStringLiteral("1 2\n\n3 4\n"), std::nullopt, {}},
        {"a word", QStringLiteral("1 two\n"), std::nullopt, {}},
        {"a fraction", QStringLiteral("1.5\n"), std::nullopt, {}},
        {"past 16 bits", QStringLiteral("32768\n"), std::nullopt, {}},
        {"17 columns", QStringLiteral("0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"), std::nullopt, {}},
        {"17 rows", QStringLiteral("0\n").repeated(17), std::nullopt, {}},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.name);
        QString why;
        const std::optional<CellBlock> block = CellBlock::fromText(c.text, &why);
        // A block comes back exactly when the case gives a size.
        ASSERT_EQ(block.has_value(), c.size.has_value());
        if (!block) {
            // Every refusal fills why with a reason.
            EXPECT_FALSE(why.isEmpty());
            continue;
        }
        EXPECT_EQ(block->size(), *c.size);
        std::vector<int32_t> values;
        for (int y = 0; y < block->height(); ++y)
            for (int x = 0; x < block->width(); ++x)
                values.push_back(block->value(x, y));
        EXPECT_EQ(values, c.values);
        // What toText writes must read back as an equal block.
        EXPECT_EQ(CellBlock::fromText(block->toText()), block) << "written and read back";
    }
    // toText writes single spaces and an LF after every row, the last included, whatever line ends
    // the input used.
    EXPECT_EQ(CellBlock::fromText(QStringLiteral("1 0 -1\r\n4 2 3"))->toText(), QStringLiteral("1 0 -1\n4 2 3\n"));
}

TEST(CellBlockText, The16By16GridRoundTrips)
{
    // The whole busy grid lifted as one 16 by 16 block.
    const CellBlock block = busyGrid().lift(MapGrid::wholeGrid());
    const QString text = block.toText();
    // One line end per row: 16 rows, each ended.
    EXPECT_EQ(text.count(QLatin1Char('\n')), 16);
    // The first line is row 0 read across x, matching busyGrid's formula.
    EXPECT_TRUE(text.startsWith(QStringLiteral("-1 0 1 2 3 4 -1 0 1 2 3 4 -1 0 1 2\n")));
    CellBlock cellsOnly = *CellBlock::fromText(text);
    MapGrid grid;
    // Placed at the origin of an empty grid, the cells read from the text equal the busy grid's
    // cells.
    grid.placeCells({0, 0}, cellsOnly);
    EXPECT_EQ(grid.cells(), busyGrid().cells());
}

} // namespace
