#include "windowslot.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace mobrex {
namespace {

// Each running editor holds the lowest free slot; a slot given up is taken
// again by the next editor, and the first one stays where the system puts
// it. A lock file left by an editor that is gone (it died before it could
// remove it) holds nothing.
TEST(WindowSlot, TakesTheLowestFreeSlotAndGivesItUp)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile left(dir.filePath(QStringLiteral("mobrex-window-0.lock")));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();

    std::optional<WindowSlot> first(std::in_place, dir.path());
    const WindowSlot second(dir.path());
    EXPECT_EQ(first->number(), 0);
    EXPECT_EQ(first->offset(), QPoint(0, 0));
    EXPECT_EQ(second.number(), 1);
    EXPECT_EQ(second.offset(), QPoint(WindowSlot::Step, WindowSlot::Step));

    first.reset();
    EXPECT_FALSE(QFile::exists(left.fileName()));
    const WindowSlot third(dir.path());
    EXPECT_EQ(third.number(), 0);
}

// Past the last slot the editors share it; a folder that takes no lock (or
// none at all) places the window as the system does.
TEST(WindowSlot, SharesTheLastSlotAndPlacesFreelyWithoutAFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<std::unique_ptr<WindowSlot>> editors;
    for (int i = 0; i < WindowSlot::Slots + 1; ++i)
        editors.push_back(std::make_unique<WindowSlot>(dir.path()));
    EXPECT_EQ(editors[WindowSlot::Slots - 1]->number(), WindowSlot::Slots - 1);
    EXPECT_EQ(editors[WindowSlot::Slots]->number(), WindowSlot::Slots - 1);

    const WindowSlot none{QString()};
    EXPECT_EQ(none.number(), 0);
    const WindowSlot nowhere{dir.filePath(QStringLiteral("no/such/folder"))};
    EXPECT_EQ(nowhere.number(), 0);
}

// A window is kept inside the screen's available area, whatever its scale:
// the editor at 200 % on a 1600 x 1200 screen is 800 x 600 in the window's
// own pixels, less a task bar; where it is larger, its title bar stays on
// the screen.
struct PlaceCase
{
    const char *what;
    QRect frame;
    QRect available;
    QPoint placed;
};

void PrintTo(const PlaceCase &c, std::ostream *os)
{
    *os << c.what;
}

class PlaceInside : public ::testing::TestWithParam<PlaceCase>
{
};

TEST_P(PlaceInside, MovesTheWindowInAsLittleAsItTakes)
{
    const PlaceCase &c = GetParam();
    EXPECT_EQ(WindowSlot::placeInside(c.frame, c.available), c.placed);
}

// The editor's frame: 621 x 469 + 20 and a title bar of about 31.
constexpr QSize Editor(623, 522);
const QRect At200{0, 0, 800, 570};              // 1600 x 1200 at 2, a task bar of 30 below
const QRect At125{0, 0, 1536, 834};             // 1920 x 1080 at 1.25
const QRect RightScreen{1536, 0, 1280, 1024 - 40};

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceInside,
    ::testing::Values(PlaceCase{"inside already", QRect({100, 20}, Editor), At200, {100, 20}},
                      PlaceCase{"past the right and bottom edges", QRect({300, 200}, Editor), At200, {177, 48}},
                      PlaceCase{"above and left of the screen", QRect({-40, -10}, Editor), At200, {0, 0}},
                      PlaceCase{"larger than the screen: the top-left corner on it", QRect({50, 50}, QSize(900, 700)), At200, {0, 0}},
                      PlaceCase{"a second editor's offset past the bottom edge", QRect(QPoint(456, 156) + QPoint(224, 224), Editor),
                                At125, {680, 312}},
                      PlaceCase{"on a screen to the right", QRect({1500, 900}, Editor), RightScreen, {1536, 462}}),
    [](const auto &info) { return std::to_string(info.index); });

} // namespace
} // namespace mobrex
