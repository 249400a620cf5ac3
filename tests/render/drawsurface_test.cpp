/*
 * Checks DrawSurface's FillBox, Line and Circle on a 24 × 24 black image, judging each call only
 * by which pixels became exactly the red ink colour. The fixture's helpers count and bound those
 * pixels, and the parameterised suites feed corner orders, coordinates to round and line
 * directions through them.
 */
#include "drawsurface.h"

#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

namespace mobrex {
namespace {

constexpr uint32_t kInk = 0x0000ff; // pure red, packed
const QRgb kInkPixel = qRgb(255, 0, 0);
const QRgb kPaperPixel = qRgb(0, 0, 0);

class DrawSurfaceTest : public ::testing::Test
{
protected:
    // The image starts black, so any red pixel afterwards was laid down by the call under test.
    DrawSurfaceTest()
        : image(24, 24, QImage::Format_RGB32)
        , surface(image)
    {
        image.fill(kPaperPixel);
    }

    int inked() const
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == kInkPixel;
        return count;
    }

    // Grows by a one-pixel rectangle per inked pixel; with no ink it stays a null QRect, which no
    // expected rectangle below equals.
    QRect inkBounds() const
    {
        QRect bounds;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == kInkPixel)
                    bounds |= QRect(x, y, 1, 1);
        return bounds;
    }

    bool inkAt(int x, int y) const { return image.pixel(x, y) == kInkPixel; }

    // Declared before surface, so it is built first and surface is handed an already constructed
    // image.
    QImage image;
    DrawSurface surface;
};

struct Box
{
    float x1, y1, x2, y2;
};

void PrintTo(const Box &b, std::ostream *os)
{
    *os << "(" << b.x1 << "," << b.y1 << ")-(" << b.x2 << "," << b.y2 << ")";
}

class FillBoxCornersTest : public DrawSurfaceTest, public ::testing::WithParamInterface<Box>
{
};

TEST_P(FillBoxCornersTest, CoversBothCornersInAnyOrder)
{
    const Box b = GetParam();
    surface.FillBox(b.x1, b.y1, b.x2, b.y2, kInk);
    // Both corners are inclusive: 2 to 18 is 17 pixels a side, whichever corner is given first.
    EXPECT_EQ(inked(), 17 * 17);
    EXPECT_EQ(inkBounds(), QRect(QPoint(2, 2), QPoint(18, 18)));
}

INSTANTIATE_TEST_SUITE_P(Orders, FillBoxCornersTest,
                         ::testing::Values(Box{2, 2, 18, 18}, Box{18, 18, 2, 2}, Box{18, 2, 2, 18}, Box{2, 18, 18, 2}));

struct Rounding
{
    float coordinate;
    int pixel;
};

class RoundingTest : public DrawSurfaceTest, public ::testing::WithParamInterface<Rounding>
{
};

TEST_P(RoundingTest, RoundsToTheNearestPixelTiesToEven)
{
    const float v = GetParam().coordinate;
    surface.FillBox(v, v, v, v, kInk);
    EXPECT_EQ(inkBounds(), QRect(GetParam().pixel, GetParam().pixel, 1, 1));
}

// 2.5 goes down to 2 and 3.5 up to 4, the even neighbour each time; −0.4 rounds to 0, still inside
// the image.
INSTANTIATE_TEST_SUITE_P(Coordinates, RoundingTest,
                         ::testing::Values(Rounding{2.4f, 2}, Rounding{2.6f, 3}, Rounding{2.5f, 2}, Rounding{3.5f, 4},
                                           Rounding{-0.4f, 0}, Rounding{22.4f, 22}));

TEST_F(DrawSurfaceTest, ClipsWhateverFallsOutsideTheImage)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    surface.FillBox(-1000, -1000, 1e9f, 1e9f, kInk);
    EXPECT_EQ(inked(), 24 * 24);

    // Cleared again so that only what follows counts; of those calls only the visible run of the
    // line at 382, x = 5 to 23 on row 5, is asserted.
    image.fill(kPaperPixel);
    surface.FillBox(30, 30, 40, 40, kInk);
    surface.FillBox(nan, nan, -inf, inf, kInk);
    surface.Line(5, 5, nan, nan, kInk);
    surface.Line(5, 5, 1e30f, 5, kInk);
    surface.Line(-inf, -inf, inf, inf, kInk);
    surface.Circle(10, 10, 1e9f, kInk);
    surface.Circle(nan, 10, 3, kInk);
    surface.Circle(10, 10, inf, kInk);
    // The line to the far right still shows its visible part.
    for (int x = 5; x < 24; ++x)
        EXPECT_TRUE(inkAt(x, 5)) << x;
}

TEST_F(DrawSurfaceTest, CircleIsAnOutlineSpanningTheRadius)
{
    surface.Circle(10, 10, 7, kInk);
    // Centre 10 with radius 7 reaches from 3 to 17 on each axis.
    EXPECT_EQ(inkBounds(), QRect(QPoint(3, 3), QPoint(17, 17)));
    for (auto [x, y] : {std::pair{3, 10}, {17, 10}, {10, 3}, {10, 17}})
        EXPECT_TRUE(inkAt(x, y)) << x << "," << y;
    for (auto [x, y] : {std::pair{10, 10}, {8, 10}, {12, 12}, {10, 5}})
        EXPECT_FALSE(inkAt(x, y)) << x << "," << y;
    // Symmetric in both axes and the diagonal: all eight octants are drawn
    // alike.
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x) {
            // On the 21 × 21 square 0..20, x and 20 − x mirror each other about the centre column
            // 10.
            ASSERT_EQ(inkAt(x, y), inkAt(20 - x, y)) << x << "," << y;
            ASSERT_EQ(inkAt(x, y), inkAt(x, 20 - y)) << x << "," << y;
            ASSERT_EQ(inkAt(x, y), inkAt(y, x)) << x << "," << y;
        }
}

class LineTest : public DrawSurfaceTest, public ::testing::WithParamInterface<Box>
{
};

TEST_P(LineTest, IncludesBothEndsAndOnePixelPerStep)
{
    const Box b = GetParam();
    surface.Line(b.x1, b.y1, b.x2, b.y2, kInk);
    EXPECT_TRUE(inkAt(int(b.x1), int(b.y1)));
    EXPECT_TRUE(inkAt(int(b.x2), int(b.y2)));
    // For Box{1, 1, 20, 7}, steps is 19 along x, so 20 pixels, one per column; Box{6, 6, 6, 6}
    // gives a single pixel.
    const int steps = int(std::max(std::abs(b.x2 - b.x1), std::abs(b.y2 - b.y1)));
    EXPECT_EQ(inked(), steps + 1);
    const QPoint topLeft(int(std::min(b.x1, b.x2)), int(std::min(b.y1, b.y2)));
    const QPoint bottomRight(int(std::max(b.x1, b.x2)), int(std::max(b.y1, b.y2)));
    EXPECT_EQ(inkBounds(), QRect(topLeft, bottomRight));
}

INSTANTIATE_TEST_SUITE_P(Directions, LineTest,
                         ::testing::Values(Box{8, 8, 8, 20}, Box{2, 5, 19, 5}, Box{1, 1, 20, 7}, Box{20, 7, 1, 1},
                                           Box{3, 20, 9, 2}, Box{6, 6, 6, 6}));

} // namespace
} // namespace mobrex
