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

} // namespace
} // namespace mobrex
