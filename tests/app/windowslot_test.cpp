#include "windowslot.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace mobrex {
namespace {

// Each running editor holds the lowest free slot; a slot given up is taken
// again by the next editor, and the first one stays where the system puts
// it.
TEST(WindowSlot, TakesTheLowestFreeSlotAndGivesItUp)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::optional<WindowSlot> first(std::in_place, dir.path());
    const WindowSlot second(dir.path());
    EXPECT_EQ(first->number(), 0);
    EXPECT_EQ(first->offset(), QPoint(0, 0));
    EXPECT_EQ(second.number(), 1);
    EXPECT_EQ(second.offset(), QPoint(WindowSlot::Step, WindowSlot::Step));

    first.reset();
    const WindowSlot third(dir.path());
    EXPECT_EQ(third.number(), 0);
}

} // namespace
} // namespace mobrex
