// The recovery copies on disk: written after a change and removed when the
// map is clean again, one per editor, taken over only from an editor that
// is gone, the newest first, bad ones set aside with their reason.

#include "mapdocument.h"
#include "recoverykeeper.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace mobrex {
namespace {

class RecoveryKeeperTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString folder() const { return dir.filePath(QStringLiteral("recovery")); }
    QStringList files() const { return QDir(folder()).entryList(QDir::Files, QDir::Name); }

    // A copy left by an editor that is gone: no lock, written at mtime.
    QString plant(const QString &name, const QByteArray &bytes, const QDateTime &mtime = QDateTime::currentDateTime())
    {
        QDir().mkpath(folder());
        const QString path = QDir(folder()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.flush(); // else closing the file writes, and sets the time again
        EXPECT_TRUE(file.setFileTime(mtime, QFileDevice::FileModificationTime));
        return path;
    }

    static RecoveryCopy copyWithCell(int x)
    {
        RecoveryCopy copy;
        copy.state.grid.PaintCell(x, 0, 1);
        copy.fileName = QStringLiteral("Race%1.Map").arg(x);
        return copy;
    }

    QTemporaryDir dir;
};

TEST_F(RecoveryKeeperTest, ACopyIsWrittenAfterAChangeAndRemovedWhenTheMapIsCleanAgain)
{
    MapDocument doc;
    RecoveryKeeper keeper(doc, folder());
    doc.setAngle(90);
    // Within the delay and a little, with nothing else to make it happen.
    QTRY_VERIFY_WITH_TIMEOUT(!keeper.copyPath().isEmpty() && QFile::exists(keeper.copyPath()), RecoveryKeeper::WriteDelayMs + 1500);
    QFile file(keeper.copyPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const RecoveryCopyResult read = ReadRecoveryCopy(file.readAll(), keeper.copyPath());
    ASSERT_TRUE(read) << read.errorString.toStdString();
    EXPECT_EQ(read.copy->state.angle, 90);

    doc.undo();
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(keeper.copyPath()), 2000);
    EXPECT_FALSE(doc.isModified());
}

TEST_F(RecoveryKeeperTest, TwoEditorsAtOnceKeepTheirOwnCopiesAndTakeOnlyOneWhoseEditorIsGone)
{
    const QString gone = plant(QStringLiteral("unsaved-gone.mapcopy"), EncodeRecoveryCopy(copyWithCell(7)));
    MapDocument first;
    RecoveryKeeper firstKeeper(first, folder());
    first.setAngle(90);
    firstKeeper.writeNow();
    ASSERT_TRUE(QFile::exists(firstKeeper.copyPath()));

    MapDocument second;
    RecoveryKeeper secondKeeper(second, folder());
    const std::optional<RecoveryCopy> taken = secondKeeper.takeStaleCopy();
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->fileName, QStringLiteral("Race7.Map")) << "the copy of the editor that is gone, not the running one's";
    EXPECT_EQ(secondKeeper.copyPath(), gone);

    MapDocument third;
    RecoveryKeeper thirdKeeper(third, folder());
    EXPECT_FALSE(thirdKeeper.takeStaleCopy().has_value()) << "both copies belong to running editors";
    third.setAngle(180);
    thirdKeeper.writeNow();
    EXPECT_NE(thirdKeeper.copyPath(), firstKeeper.copyPath());
    EXPECT_NE(thirdKeeper.copyPath(), gone);
    EXPECT_TRUE(QFile::exists(firstKeeper.copyPath()));
    EXPECT_TRUE(QFile::exists(gone));
}

TEST_F(RecoveryKeeperTest, TheNewestReadableCopyIsTakenBadOnesAreSetAsideAndOnlyAHandfulStay)
{
    const QDateTime now = QDateTime::currentDateTime();
    QByteArray newer = EncodeRecoveryCopy(copyWithCell(1));
    newer[RecoveryCopyLayout::Version] = char(RecoveryCopyLayout::CurrentVersion + 1);
    plant(QStringLiteral("unsaved-a.mapcopy"), "hello", now);
    plant(QStringLiteral("unsaved-b.mapcopy"), newer, now.addSecs(-1));
    plant(QStringLiteral("unsaved-c.mapcopy"), EncodeRecoveryCopy(copyWithCell(1)).chopped(3), now.addSecs(-2));
    for (int k = 0; k < 7; ++k)
        plant(QStringLiteral("unsaved-%1.mapcopy").arg(k), EncodeRecoveryCopy(copyWithCell(k)), now.addSecs(-10 - k));

    MapDocument doc;
    RecoveryKeeper keeper(doc, folder());
    const std::optional<RecoveryCopy> taken = keeper.takeStaleCopy();
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->fileName, QStringLiteral("Race0.Map"));
    EXPECT_EQ(files(), (QStringList{"unsaved-0.mapcopy", "unsaved-0.mapcopy.lock", "unsaved-1.mapcopy", "unsaved-2.mapcopy", "unsaved-3.mapcopy",
                                    "unsaved-4.mapcopy", "unsaved-a.mapcopy.not-a-copy", "unsaved-b.mapcopy.newer-version",
                                    "unsaved-c.mapcopy.damaged"}))
        << files().join(' ').toStdString();
    EXPECT_EQ(keeper.copyPath(), QDir(folder()).filePath(QStringLiteral("unsaved-0.mapcopy"))) << "the taken copy is this editor's now";
}

TEST_F(RecoveryKeeperTest, AFolderThatTakesNoCopyIsToldOnceAndEditingGoesOn)
{
    // A file where the folder should be: neither the folder nor a lock can be made.
    ASSERT_TRUE(QFile(folder()).open(QIODevice::WriteOnly));
    MapDocument doc;
    RecoveryKeeper keeper(doc, folder());
    QSignalSpy told(&keeper, &RecoveryKeeper::cannotKeep);
    EXPECT_FALSE(keeper.takeStaleCopy().has_value());
    for (int angle : {10, 20, 30}) {
        doc.setAngle(angle);
        keeper.writeNow();
    }
    EXPECT_EQ(told.count(), 1);
    EXPECT_EQ(doc.state().angle, 30);
    EXPECT_TRUE(told.value(0).value(0).toString().contains(QDir::toNativeSeparators(folder())));
}

} // namespace
} // namespace mobrex
