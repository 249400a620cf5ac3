#include "gridpicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace mobrex {
namespace {

const QRgb Red = qRgb(255, 0, 0);
const QRgb White = qRgb(255, 255, 255);
const QRgb Black = qRgb(0, 0, 0);
const QRgb Green = qRgb(0, 255, 0);
const QRgb Magenta = qRgb(255, 0, 255);

// The device pixel where logical pixel v begins at scale s.
int dev(double v, double s)
{
    return int(std::nearbyint(v * s));
}

// The device pixel where pixel offset of cell c begins at scale s: each
// cell spans the same whole number of device pixels.
int cellDev(int c, double offset, double s)
{
    return c * dev(20, s) + dev(offset, s);
}

// The grid drawn for a screen at 125 %, 150 %, 200 % and 300 %, checked
// against where the logical geometry falls on that screen's pixels: each
// box edge on its device pixel, the rings at their scaled radii, the
// cross's lines whole.
class GridAtScale : public ::testing::TestWithParam<double>
{
protected:
    GridAtScale()
    {
        // A chequer of white cells, the current flag on (5, 7), another
        // on (9, 3).
        for (int x = 0; x < MapGrid::Size; ++x)
            for (int y = 0; y < MapGrid::Size; ++y)
                grid.SetTile(x, y, int16_t((x + y) % 2));
        grid.setflagnr(0);
        grid.PlaceFlag(5, 7);
        grid.PlaceFlag(9, 3);
        grid.setflagnr(0);
        picture = GridPicture::render(grid, GetParam());
    }

    QRgb at(int x, int y) const { return picture.pixel(x, y); }

    MapGrid grid;
    QImage picture;
};

TEST_P(GridAtScale, HasTheLogicalSizeAtTheScreensResolution)
{
    const double s = GetParam();
    EXPECT_EQ(picture.devicePixelRatio(), s);
    EXPECT_EQ(picture.width(), int(std::ceil(320 * s)));
    EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(320, 320));
}

TEST_P(GridAtScale, PutsEveryBoxEdgeOnItsDevicePixel)
{
    const double s = GetParam();
    for (int c = 0; c < MapGrid::Size; ++c) {
        for (int r = 0; r < MapGrid::Size; ++r) {
            const QRgb cell = (c + r) % 2 ? White : Black;
            // Along the box's first row and first column: red up to the
            // edge, the cell's colour from it to the far edge, red after.
            const int row = cellDev(r, 2, s), col = cellDev(c, 2, s);
            const int left = cellDev(c, 2, s), right = cellDev(c, 19, s);
            const int top = cellDev(r, 2, s), bottom = cellDev(r, 19, s);
            SCOPED_TRACE(testing::Message() << "cell " << c << ", " << r);
            EXPECT_EQ(at(left - 1, row), Red);
            EXPECT_EQ(at(left, row), cell);
            EXPECT_EQ(at(right - 1, row), cell);
            EXPECT_EQ(at(right, row), Red);
            EXPECT_EQ(at(col, top - 1), Red);
            EXPECT_EQ(at(col, top), cell);
            EXPECT_EQ(at(col, bottom - 1), cell);
            EXPECT_EQ(at(col, bottom), Red);
        }
    }
}

TEST_P(GridAtScale, DrawsTheRingsAtTheirScaledRadii)
{
    const double s = GetParam();
    const struct
    {
        int col, row;
        QRgb colour;
    } flags[] = {{5, 7, Magenta}, {9, 3, Green}};
    for (const auto &f : flags) {
        SCOPED_TRACE(testing::Message() << "flag on " << f.col << ", " << f.row);
        // The centre of the flag's middle pixel, on the screen.
        const double cx = (20 * f.col + 10.5) * s, cy = (20 * f.row + 10.5) * s;
        const int y = int(cy);
        // The two rings of radius 7 and 6 make one band, a logical pixel
        // either side of them: from 5.5 to 7.5 logical pixels out.
        double inner = 1e9, outer = 0;
        for (int x = int(cx - 9 * s); x <= int(cx + 9 * s); ++x) {
            if (at(x, y) != f.colour)
                continue;
            const double d = std::abs(x + 0.5 - cx);
            inner = std::min(inner, d);
            outer = std::max(outer, d);
        }
        EXPECT_NEAR(inner, 5.5 * s, 1.0);
        EXPECT_NEAR(outer, 7.5 * s, 1.0);
        // Round, not a stretched square: the same reach on the diagonal.
        double diagonal = 0;
        for (int k = 0; k < int(9 * s); ++k) {
            if (at(int(cx + k), int(cy + k)) == f.colour)
                diagonal = std::hypot(int(cx + k) + 0.5 - cx, int(cy + k) + 0.5 - cy);
        }
        EXPECT_NEAR(diagonal, 7.5 * s, 1.5);
        // Nothing of the ring inside the inner radius.
        EXPECT_NE(at(int(cx), int(cy)), f.colour);
    }
}

TEST_P(GridAtScale, DrawsTheCrossWithLinesAtLeastOnePixelWide)
{
    const double s = GetParam();
    // Every device row from the cross's top to its foot crosses both lines
    // (one run where they meet), each run at least a device pixel wide.
    for (int y = dev(7, s); y < dev(15, s); ++y) {
        int runs = 0, inked = 0;
        bool inRun = false;
        for (int x = dev(2, s); x < dev(19, s); ++x) {
            const bool ink = at(x, y) == Magenta;
            runs += ink && !inRun;
            inked += ink;
            inRun = ink;
        }
        SCOPED_TRACE(testing::Message() << "row " << y);
        EXPECT_GE(runs, 1);
        EXPECT_GE(inked, runs * std::max(1, int(s)));
    }
}

// The red lines between the boxes, across the whole grid along a row and
// down a column of boxes: all of one width in device pixels, however the
// scale falls on the pixels.
TEST_P(GridAtScale, DrawsEveryLineOfOneWidth)
{
    const double s = GetParam();
    for (const bool across : {true, false}) {
        std::vector<int> widths;
        int run = 0;
        const int middle = cellDev(4, 10, s);
        for (int i = 0; i < picture.width(); ++i) {
            if ((across ? at(i, middle) : at(middle, i)) == Red) {
                ++run;
            } else if (run > 0) {
                widths.push_back(run);
                run = 0;
            }
        }
        SCOPED_TRACE(across ? "across" : "down");
        // The edge before the first box, then the 15 lines between boxes.
        ASSERT_EQ(widths.size(), 16u);
        for (size_t k = 1; k < widths.size(); ++k)
            EXPECT_EQ(widths[k], widths[1]) << "line " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, GridAtScale, ::testing::Values(1.25, 1.5, 1.75, 2.0, 3.0),
                         [](const auto &info) { return "x" + std::to_string(int(info.param * 100)); });

// Cells drawn one by one, as the grid widget does under the mouse, give the
// whole picture at any scale: a ring never reaches past its cell's box.
TEST(GridAtScaleByCell, EqualsTheWholePicture)
{
    for (const double s : {1.25, 1.5, 2.0}) {
        MapGrid before, after;
        after.SetTile(3, 4, 1);
        after.setflagnr(0);
        after.PlaceFlag(3, 4);
        after.PlaceFlag(0, 1);
        QImage picture = GridPicture::render(before, s);
        GridPicture::drawCell(picture, after, 3, 4);
        GridPicture::drawCell(picture, after, 0, 1);
        EXPECT_EQ(picture, GridPicture::render(after, s)) << "scale " << s;
    }
}

} // namespace
} // namespace mobrex
