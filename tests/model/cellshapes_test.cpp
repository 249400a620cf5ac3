#include "cellshapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

using namespace mobrex;

namespace {

using Cells = std::vector<QPoint>;

std::set<std::pair<int, int>> asSet(const Cells &cells)
{
    std::set<std::pair<int, int>> out;
    for (const QPoint &p : cells)
        out.insert({p.x(), p.y()});
    return out;
}

} // namespace

TEST(CellShapes, ARectangleIsTheSameFromEveryCornerOrder)
{
    const auto expected = asSet(CellShapes::rectangle({2, 3}, {4, 5}));
    ASSERT_EQ(expected.size(), 9u);
    EXPECT_EQ(*expected.begin(), std::make_pair(2, 3));
    EXPECT_EQ(*expected.rbegin(), std::make_pair(4, 5));
    for (auto [a, b] : {std::pair{QPoint(4, 5), QPoint(2, 3)}, {QPoint(2, 5), QPoint(4, 3)}, {QPoint(4, 3), QPoint(2, 5)}}) {
        const Cells cells = CellShapes::rectangle(a, b);
        EXPECT_EQ(cells.size(), 9u);
        EXPECT_EQ(asSet(cells), expected);
    }
    EXPECT_EQ(CellShapes::rectangle({7, 7}, {7, 7}), Cells{QPoint(7, 7)});
    EXPECT_EQ(CellShapes::rectangle({0, 0}, {15, 15}).size(), 256u);
    EXPECT_TRUE(CellShapes::rectangle({0, 0}, {16, 3}).empty()) << "a corner off the grid";
}

// One line in each octant (and on each axis and diagonal), from a to b.
struct LineCase
{
    QPoint a, b;
    Cells cells;
};

class Lines : public testing::TestWithParam<LineCase>
{
};

TEST_P(Lines, TakeOneCellPerStepAlongTheLongerAxisRoundedToTheNearest)
{
    const LineCase &c = GetParam();
    EXPECT_EQ(CellShapes::line(c.a, c.b), c.cells);
    Cells back = c.cells;
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(CellShapes::line(c.b, c.a), back) << "the same cells from the other end";
}

INSTANTIATE_TEST_SUITE_P(
    EightOctants, Lines,
    testing::Values(
        // shallow, right and down; a tie (y 5.5) goes to the larger row
        LineCase{{5, 5}, {9, 7}, {{5, 5}, {6, 6}, {7, 6}, {8, 7}, {9, 7}}},
        LineCase{{5, 5}, {7, 9}, {{5, 5}, {6, 6}, {6, 7}, {7, 8}, {7, 9}}},   // steep, down and right
        LineCase{{5, 5}, {3, 9}, {{5, 5}, {5, 6}, {4, 7}, {4, 8}, {3, 9}}},   // steep, down and left
        LineCase{{5, 5}, {1, 7}, {{5, 5}, {4, 6}, {3, 6}, {2, 7}, {1, 7}}},   // shallow, left and down
        LineCase{{5, 5}, {1, 3}, {{5, 5}, {4, 5}, {3, 4}, {2, 4}, {1, 3}}},   // shallow, left and up
        LineCase{{5, 5}, {3, 1}, {{5, 5}, {5, 4}, {4, 3}, {4, 2}, {3, 1}}},   // steep, up and left
        LineCase{{5, 5}, {7, 1}, {{5, 5}, {6, 4}, {6, 3}, {7, 2}, {7, 1}}},   // steep, up and right
        LineCase{{5, 5}, {9, 3}, {{5, 5}, {6, 5}, {7, 4}, {8, 4}, {9, 3}}},   // shallow, right and up
        LineCase{{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},           // diagonal
        LineCase{{2, 15}, {2, 12}, {{2, 15}, {2, 14}, {2, 13}, {2, 12}}},     // on an axis
        LineCase{{0, 0}, {15, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0},
                                   {8, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 1}, {13, 1}, {14, 1}, {15, 1}}},
        LineCase{{4, 4}, {4, 4}, {{4, 4}}},                                   // length one
        LineCase{{4, 4}, {5, 5}, {{4, 4}, {5, 5}}}));

TEST(CellShapes, EveryLineJoinsItsEndsWithoutGapsOrDoubles)
{
    for (int i = 0; i < 256; ++i) {
        for (int j = 0; j < 256; j += 7) {
            const QPoint a(i / 16, i % 16), b(j / 16, j % 16);
            const Cells cells = CellShapes::line(a, b);
            ASSERT_EQ(int(cells.size()), std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())) + 1);
            ASSERT_EQ(cells.front(), a);
            ASSERT_EQ(cells.back(), b);
            for (size_t k = 1; k < cells.size(); ++k) {
                const QPoint d = cells[k] - cells[k - 1];
                ASSERT_TRUE(std::abs(d.x()) <= 1 && std::abs(d.y()) <= 1 && d != QPoint()) << i << " " << j;
            }
        }
    }
    EXPECT_TRUE(CellShapes::line({-1, 0}, {3, 3}).empty());
}

TEST(CellShapes, AFillStopsAtOtherValuesAndAtTheGridsEdgeAndNeverGoesCornerwise)
{
    MapGrid grid;
    // A wall of 1 across column 3, with a gap that only a diagonal would pass.
    for (int y = 0; y < 16; ++y)
        grid.PaintCell(3, y, 1);
    grid.PaintCell(3, 8, 0); // a pocket that touches either side only at its corners
    grid.PaintCell(2, 8, 1);
    grid.PaintCell(4, 8, 1);

    const auto left = asSet(CellShapes::fill(grid.cells(), {0, 0}));
    EXPECT_EQ(left.size(), 3u * 16 - 1) << "columns 0 to 2 but the wall's cell (2, 8)";
    EXPECT_FALSE(left.count({3, 8}));
    EXPECT_EQ(CellShapes::fill(grid.cells(), {3, 8}), Cells{QPoint(3, 8)});
    EXPECT_EQ(CellShapes::fill(grid.cells(), {2, 8}), Cells{QPoint(2, 8)}) << "a lone cell of its value";
    EXPECT_EQ(CellShapes::fill(MapGrid().cells(), {15, 15}).size(), 256u) << "the whole grid, to its edge";
    EXPECT_TRUE(CellShapes::fill(grid.cells(), {16, 0}).empty());
}
