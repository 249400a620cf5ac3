/*
 * Checks that RGB packs red into the low byte, green into the next and blue into the third, and
 * that ColorFromRgb and RgbFromColor convert that packing to and from QColor.
 */
#include "colour.h"

#include <gtest/gtest.h>

#include <ostream>

namespace mobrex {
namespace {

struct Packed
{
    int r, g, b;
    uint32_t value;
};

void PrintTo(const Packed &p, std::ostream *os)
{
    *os << "RGB(" << p.r << "," << p.g << "," << p.b << ")";
}

class ColourTest : public ::testing::TestWithParam<Packed>
{
};

TEST_P(ColourTest, PacksRedGreenBlueAndBack)
{
    const Packed &p = GetParam();
    EXPECT_EQ(RGB(p.r, p.g, p.b), p.value);
    EXPECT_EQ(ColorFromRgb(p.value), QColor(p.r, p.g, p.b));
    EXPECT_EQ(RgbFromColor(QColor(p.r, p.g, p.b)), p.value);
}

// Each value is r + 256·g + 65536·b: blue 192 gives 192·65536 = 12582912, and the row 0x56, 0x34,
// 0x12 packs to 0x123456.
INSTANTIATE_TEST_SUITE_P(Table, ColourTest,
                         ::testing::Values(Packed{192, 0, 0, 192}, Packed{0, 192, 0, 49152},
                                           Packed{0, 0, 192, 12582912}, Packed{255, 255, 255, 16777215},
                                           Packed{127, 127, 127, 8355711}, Packed{255, 255, 0, 65535},
                                           Packed{0x56, 0x34, 0x12, 0x123456}, Packed{0, 0, 0, 0}));

TEST(ColourOutOfRangeTest, KeepsTheLowEightBitsOfEachComponent)
{
    // 257 keeps its low byte 1, −1 keeps 0xff = 255, and 300 keeps 300 − 256 = 44.
    EXPECT_EQ(RGB(256 + 1, -1, 300), RGB(1, 255, 44));
    // Bits above the three components are ignored on the way back.
    EXPECT_EQ(ColorFromRgb(0xff000000u | RGB(1, 2, 3)), QColor(1, 2, 3));
}

} // namespace
} // namespace mobrex
