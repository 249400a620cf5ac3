// Where the recovery copies go on a POSIX system, whose home folder is
// named by HOME alone.
#include "mapdocument.h"
#include "recoverykeeper.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace mobrex {
namespace {

// Without HOME Qt takes the root folder for home; the editor keeps nothing
// then, rather than copies under /.local.
TEST(RecoveryKeeperFolder, NothingIsKeptWithoutHome)
{
    const QByteArray home = qgetenv("HOME");
    EXPECT_TRUE(RecoveryKeeper::defaultFolder().startsWith(QString::fromLocal8Bit(home)));
    qunsetenv("HOME");
    const QString without = RecoveryKeeper::defaultFolder();
    qputenv("HOME", "");
    const QString empty = RecoveryKeeper::defaultFolder();
    qputenv("HOME", home);
    EXPECT_EQ(without, QString());
    EXPECT_EQ(empty, QString());

    MapDocument doc;
    RecoveryKeeper keeper(doc, without);
    QSignalSpy told(&keeper, &RecoveryKeeper::cannotKeep);
    doc.setSetting(Setting::Angle, 10);
    keeper.writeNow();
    ASSERT_EQ(told.count(), 1);
    EXPECT_TRUE(told.value(0).value(0).toString().contains(QStringLiteral("HOME")));
}

} // namespace
} // namespace mobrex
