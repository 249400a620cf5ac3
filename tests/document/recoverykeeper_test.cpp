// The recovery copies on disk: written after a change, kept until the map
// they hold is safe, one per editor, taken over only from an editor that is
// gone, read as outside input, bad ones set aside once with their reason.

#include "hostsystem.h"
#include "mapdocument.h"
#include "mapfile.h"
#include "recoverykeeper.h"
#include "testsystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>


namespace mobrex {
namespace {

class RecoveryKeeperTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString folder() const { return dir.filePath(QStringLiteral("recovery")); }
    QStringList files() const { return QDir(folder()).entryList(QDir::Files | QDir::System, QDir::Name); }
    QStringList copies() const { return QDir(folder()).entryList({QStringLiteral("*.mapcopy")}, QDir::Files, QDir::Name); }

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

    QByteArray bytesOf(const QString &path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString mapPath(int n) const { return dir.filePath(QStringLiteral("Race%1.Map").arg(n)); }

    // The smallest map a save writes: two flags, at (1, 1) and (2, 2).
    static MapFile twoFlags()
    {
        MapFile map;
        map.flagCount = 2;
        map.flags[0] = {1, 1};
        map.flags[1] = {2, 2};
        return map;
    }

    RecoveryCopy copyWithCell(int x) const
    {
        RecoveryCopy copy;
        copy.state.grid.PaintCell(x, 0, 1);
        copy.fileName = mapPath(x);
        return copy;
    }

    // Events queued by the document's signals, and some time.
    static void settle() { QTest::qWait(50); }

    QTemporaryDir dir;
};

TEST_F(RecoveryKeeperTest, OneCopyFollowsTheEditorAndGoesWhenItsMapIsSafe)
{
    MapDocument doc;
    RecoveryKeeper keeper(doc, folder());
    const MapFile saved = twoFlags();
    ASSERT_EQ(SaveMapFile(mapPath(1), saved), QString());
    ASSERT_EQ(SaveMapFile(mapPath(2), saved), QString());
    ASSERT_TRUE(doc.openAsStart(mapPath(1)).opened);
    doc.setSetting(Setting::Angle, 90);
    // Within the delay and a little, with nothing else to make it happen.
    QTRY_VERIFY_WITH_TIMEOUT(!keeper.copyPath().isEmpty() && QFile::exists(keeper.copyPath()), RecoveryKeeper::WriteDelayMs + 1500);
    const QString path = keeper.copyPath();
    const RecoveryCopyResult read = ReadRecoveryCopy(bytesOf(path), path);
    ASSERT_TRUE(read) << read.errorString.toStdString();
    EXPECT_EQ(read.copy->state.angle, 90);

    // Undone to the file's bytes: safe, as a save makes it; the undone
    // state lives in the history, not on disk.
    doc.undo();
    settle();
    EXPECT_FALSE(doc.isModified());
    EXPECT_TRUE(copies().isEmpty());
    // Redone: one copy again, written at once when asked.
    doc.redo();
    keeper.writeNow();
    EXPECT_EQ(copies().size(), 1);

    // Another map, edited: the same copy, holding the newer state.
    ASSERT_TRUE(doc.open(mapPath(2)).opened);
    doc.setSetting(Setting::Angle, 180);
    keeper.writeNow();
    ASSERT_EQ(copies().size(), 1) << files().join(' ').toStdString();
    const RecoveryCopyResult newer = ReadRecoveryCopy(bytesOf(keeper.copyPath()), keeper.copyPath());
    ASSERT_TRUE(newer);
    EXPECT_EQ(newer.copy->state.angle, 180);
    EXPECT_EQ(newer.copy->fileName, mapPath(2));

    ASSERT_EQ(doc.save(mapPath(2)), QString());
    EXPECT_TRUE(copies().isEmpty()) << "saved: the file holds the map";
}

// A stroke under way is unsaved work: its copy is written while the button
// is still held, however long the stroke lasts.
TEST_F(RecoveryKeeperTest, AStrokeUnderWayIsKept)
{
    MapDocument doc;
    RecoveryKeeper keeper(doc, folder());
    QSignalSpy modified(&doc, &MapDocument::modifiedChanged);
    doc.beginStroke();
    doc.paintCell(4, 4, 1);
    EXPECT_TRUE(doc.isModified()) << "from the first changed cell";
    ASSERT_EQ(modified.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!keeper.copyPath().isEmpty() && QFile::exists(keeper.copyPath()), RecoveryKeeper::WriteDelayMs + 1500);
    doc.paintCell(5, 4, 1);
    keeper.writeNow();
    const RecoveryCopyResult read = ReadRecoveryCopy(bytesOf(keeper.copyPath()), keeper.copyPath());
    ASSERT_TRUE(read);
    EXPECT_EQ(read.copy->state.grid.GetTile(5, 4), 1) << "the stroke as far as it went";
    EXPECT_EQ(doc.stepCount(), 0) << "still one stroke, not yet a step";
    // Escape: the stroke is dropped, and with it the unsaved work.
    doc.cancelStroke();
    EXPECT_FALSE(doc.isModified());
    settle();
    EXPECT_TRUE(copies().isEmpty());
}

// A restored copy is not this editor's work: no way of leaving its map
// deletes it, and a redo takes it back.
TEST_F(RecoveryKeeperTest, NoWayOfLeavingARestoredMapDeletesItsCopy)
{
    const MapFile other = twoFlags();
    ASSERT_EQ(SaveMapFile(mapPath(9), other), QString());
    struct Case
    {
        const char *name;
        std::function<void(MapDocument &)> leave;
    };
    const Case cases[] = {
        {"nothing: the restore step itself, before the stack settles", [](MapDocument &) {}},
        {"undo of the restore", [](MapDocument &doc) { doc.undo(); }},
        {"undo of the restore, then open another map",
         [this](MapDocument &doc) {
             doc.undo();
             ASSERT_TRUE(doc.open(mapPath(9)).opened);
         }},
        {"undo of the restore, then an edit of the map before", [](MapDocument &doc) {
             doc.undo();
             doc.setSetting(Setting::Angle, 45);
         }},
        {"open another map", [this](MapDocument &doc) { ASSERT_TRUE(doc.open(mapPath(9)).opened); }},
        {"new map", [](MapDocument &doc) { doc.newMap(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        const QString path = plant(QStringLiteral("unsaved-gone.mapcopy"), EncodeRecoveryCopy(copyWithCell(3)));
        {
            MapDocument doc;
            RecoveryKeeper keeper(doc, folder());
            ASSERT_TRUE(keeper.restore(path));
            EXPECT_TRUE(doc.isModified());
            c.leave(doc);
            settle();
            keeper.writeNow();
        } // the editor ends
        const RecoveryCopyResult read = ReadRecoveryCopy(bytesOf(path), path);
        ASSERT_TRUE(read) << files().join(' ').toStdString();
        EXPECT_EQ(read.copy->state.grid.GetTile(3, 0), 1);
        EXPECT_EQ(read.copy->state.angle, 0);
        MapDocument next;
        RecoveryKeeper keeper(next, folder());
        bool waits = false;
        for (const RecoveryKeeper::Waiting &w : keeper.waitingCopies())
            waits = waits || w.path == path;
        EXPECT_TRUE(waits);
    }

    // Undone, then redone: the copy is taken back, and the editor's own
    // copy of the map between goes; an edit then replaces the restored
    // copy, and a save of its map removes it.
    QDir(folder()).removeRecursively();
    const QString path = plant(QStringLiteral("unsaved-gone.mapcopy"), EncodeRecoveryCopy(copyWithCell(3)));
    MapDocument doc;
    RecoveryKeeper keeper(doc, folder());
    doc.setSetting(Setting::Angle, 30);
    keeper.writeNow();
    ASSERT_TRUE(keeper.restore(path));
    EXPECT_EQ(copies(), QStringList{QStringLiteral("unsaved-gone.mapcopy")}) << "the map before lives in the history";
    doc.undo();
    keeper.writeNow();
    EXPECT_EQ(copies().size(), 2) << "the map before, and the restored copy waiting";
    doc.redo();
    settle();
    EXPECT_EQ(keeper.copyPath(), path);
    EXPECT_EQ(copies(), QStringList{QStringLiteral("unsaved-gone.mapcopy")});
    doc.setSetting(Setting::Angle, 60);
    keeper.writeNow();
    EXPECT_EQ(copies(), QStringList{QStringLiteral("unsaved-gone.mapcopy")});
    EXPECT_EQ(ReadRecoveryCopy(bytesOf(path), path).copy->state.angle, 60);
    // What a save needs: numbers in the tile boxes, two flags.
    for (int k = 0; k < 4; ++k)
        doc.setTileText(k, QStringLiteral("1"));
    doc.placeFlag(1, 1);
    doc.placeFlag(2, 2);
    ASSERT_EQ(doc.save(mapPath(3)).toStdString(), "");
    EXPECT_TRUE(copies().isEmpty());
}

// The list of waiting copies says how each differs from its file now.
TEST_F(RecoveryKeeperTest, AWaitingCopySaysHowItDiffersFromItsFile)
{
    const MapFile file = twoFlags();
    ASSERT_EQ(SaveMapFile(mapPath(3), file), QString());
    ASSERT_EQ(SaveMapFile(mapPath(4), file), QString());
    const auto withFile = [&](int n, const std::function<void(MapState &)> &change) {
        RecoveryCopy copy;
        copy.state = MapState::fromMap(file, {});
        change(copy.state);
        copy.fileName = mapPath(n);
        return copy;
    };
    struct Case
    {
        RecoveryCopy copy;
        const char *difference;
    };
    const Case cases[] = {
        {withFile(3, [](MapState &s) { s.grid.PaintCell(5, 5, 1); }), "1 cell differs"},
        {withFile(3, [](MapState &s) {
             for (int x = 3; x < 9; ++x)
                 s.grid.PaintCell(x, 7, -1);
             s.grid.setflagnr(0);
             s.grid.PlaceFlag(9, 9);
             s.grid.PlaceFlag(8, 8);
         }), "6 cells and 2 flags differ"},
        {withFile(4, [](MapState &s) { s.angle = 90; }), "the settings differ"},
        {withFile(4, [](MapState &) {}), "the same as its file"},
        {withFile(5, [](MapState &) {}), "its file is gone"},
        {RecoveryCopy{}, "a new map"},
    };
    for (const Case &c : cases) {
        QDir(folder()).removeRecursively();
        plant(QStringLiteral("unsaved-1.mapcopy"), EncodeRecoveryCopy(c.copy));
        MapDocument doc;
        RecoveryKeeper keeper(doc, folder());
        const QList<RecoveryKeeper::Waiting> waiting = keeper.waitingCopies();
        ASSERT_EQ(waiting.size(), 1);
        EXPECT_EQ(waiting[0].difference.toStdString(), c.difference);
    }
}

TEST_F(RecoveryKeeperTest, EveryCopyWaitsNewestFirstAndBadOnesAreSetAsideOnce)
{
    const QDateTime now = QDateTime::currentDateTime();
    QByteArray newer = EncodeRecoveryCopy(copyWithCell(1));
    newer[RecoveryCopyLayout::Version] = char(RecoveryCopyLayout::CurrentVersion + 1);
    plant(QStringLiteral("unsaved-a.mapcopy"), "hello", now);
    plant(QStringLiteral("unsaved-b.mapcopy"), newer, now.addSecs(-1));
    plant(QStringLiteral("unsaved-c.mapcopy"), EncodeRecoveryCopy(copyWithCell(1)).chopped(3), now.addSecs(-2));
    // A file far too large for a copy (sparse: no disk space taken), and a
    // name that is a link to a device that never ends.
    const QString huge = plant(QStringLiteral("unsaved-d.mapcopy"), QByteArray(), now.addSecs(-3));
    ASSERT_TRUE(QFile(huge).resize(3LL << 30));
    const bool endless = TestSystem::makesSymbolicLinks();
    if (endless) {
        ASSERT_TRUE(TestSystem::linkToEndlessDevice(QDir(folder()).filePath(QStringLiteral("unsaved-e.mapcopy"))));
    }
    for (int k = 0; k < 7; ++k)
        plant(QStringLiteral("unsaved-%1.mapcopy").arg(k), EncodeRecoveryCopy(copyWithCell(k)), now.addSecs(-10 - k));

    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "the first start" : "the start after it");
        MapDocument doc;
        RecoveryKeeper keeper(doc, folder());
        QSignalSpy refused(&keeper, &RecoveryKeeper::copyRefused);
        const QList<RecoveryKeeper::Waiting> waiting = keeper.waitingCopies();
        ASSERT_EQ(waiting.size(), 7);
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(waiting[k].fileName, mapPath(k));
        EXPECT_EQ(refused.count(), start == 0 ? 4 + int(endless) : 0) << "once";
    }
    QStringList expected{"unsaved-0.mapcopy", "unsaved-1.mapcopy", "unsaved-2.mapcopy", "unsaved-3.mapcopy", "unsaved-4.mapcopy",
                         "unsaved-5.mapcopy", "unsaved-6.mapcopy", "unsaved-a.mapcopy.not-a-copy", "unsaved-b.mapcopy.newer-version",
                         "unsaved-c.mapcopy.damaged", "unsaved-d.mapcopy.too-large"};
    if (endless)
        expected << "unsaved-e.mapcopy.not-a-file";
    EXPECT_EQ(files(), expected) << "nothing deleted, no lock left: " << files().join(' ').toStdString();
}

// A copy with a good checksum is still outside input: its values go through
// the map's own range check, its file name is taken only when it can name
// a map.
TEST_F(RecoveryKeeperTest, ACopyIsCheckedAsAMapIs)
{
    struct Case
    {
        const char *name;
        std::function<void(RecoveryCopy &)> set;
        bool damaged;
        bool keepsName;
    };
    const Case cases[] = {
        {"angle 1000", [](RecoveryCopy &c) { c.state.angle = 1000; }, true, true},
        {"race height -100", [](RecoveryCopy &c) { c.state.raceHeight = -100; }, true, true},
        {"view distance 30000", [](RecoveryCopy &c) { c.state.viewDistance = 30000; }, true, true},
        {"red 999", [](RecoveryCopy &c) { c.state.backgroundColor[0] = 999; }, true, true},
        {"ground type 77", [](RecoveryCopy &c) { c.state.groundType = 77; }, true, true},
        {"current flag 64", [](RecoveryCopy &c) { c.state.grid.setflagnr(64); }, true, true},
        {"a name with a line end", [](RecoveryCopy &c) { c.fileName = QStringLiteral("/tmp/Race\n1.Map"); }, false, false},
        {"a name with ESC and U+202E", [](RecoveryCopy &c) { c.fileName = QStringLiteral("/tmp/\x1b]0;x\a\u202ERace1.Map"); }, false, false},
        {"a system file", [](RecoveryCopy &c) { c.fileName = QStringLiteral("/etc/passwd"); }, false, false},
        {"a relative name", [](RecoveryCopy &c) { c.fileName = QStringLiteral("Race1.Map"); }, false, false},
        {"a map's name", [](RecoveryCopy &) {}, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        RecoveryCopy copy = copyWithCell(2);
        c.set(copy);
        const QString path = plant(QStringLiteral("unsaved-x.mapcopy"), EncodeRecoveryCopy(copy));
        MapDocument doc;
        RecoveryKeeper keeper(doc, folder());
        QSignalSpy refused(&keeper, &RecoveryKeeper::copyRefused);
        QString error;
        EXPECT_EQ(keeper.restore(path, &error), !c.damaged) << error.toStdString();
        EXPECT_EQ(QFile::exists(path + QStringLiteral(".damaged")), c.damaged);
        if (c.damaged) {
            EXPECT_TRUE(error.contains(QStringLiteral("out of range"))) << error.toStdString();
            EXPECT_EQ(refused.count(), 1);
            EXPECT_FALSE(doc.isModified());
            continue;
        }
        EXPECT_EQ(doc.state().grid.GetTile(2, 0), 1);
        EXPECT_EQ(doc.fileName(), c.keepsName ? copy.fileName : QString());
        EXPECT_EQ(refused.count(), c.keepsName ? 0 : 1);
        if (!c.keepsName) {
            EXPECT_FALSE(refused.value(0).value(0).toString().contains(QChar(0x1b)));
        }
    }
}

TEST_F(RecoveryKeeperTest, TwoEditorsAtOnceKeepTheirOwnCopiesAndALockOfAGoneEditorIsStaleWhateverItsProcessId)
{
    const QString gone = plant(QStringLiteral("unsaved-gone.mapcopy"), EncodeRecoveryCopy(copyWithCell(7)));
    // The lock file a dead editor left, naming this very process's id, as
    // when the system gives a new editor the old one's id.
    plant(QStringLiteral("unsaved-gone.mapcopy.lock"), QByteArray::number(QCoreApplication::applicationPid()) + "\nmobrex\n");
    MapDocument first;
    RecoveryKeeper firstKeeper(first, folder());
    first.setSetting(Setting::Angle, 90);
    firstKeeper.writeNow();
    ASSERT_TRUE(QFile::exists(firstKeeper.copyPath()));

    MapDocument second;
    RecoveryKeeper secondKeeper(second, folder());
    const QList<RecoveryKeeper::Waiting> waiting = secondKeeper.waitingCopies();
    ASSERT_EQ(waiting.size(), 1) << "the copy of the editor that is gone, not the running one's";
    EXPECT_EQ(waiting[0].path, gone);
    ASSERT_TRUE(secondKeeper.restore(gone));
    EXPECT_EQ(secondKeeper.copyPath(), gone);

    MapDocument third;
    RecoveryKeeper thirdKeeper(third, folder());
    EXPECT_TRUE(thirdKeeper.waitingCopies().isEmpty()) << "both copies belong to running editors";
    QString error;
    EXPECT_FALSE(thirdKeeper.restore(gone, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("held"))) << error.toStdString();
    third.setSetting(Setting::Angle, 180);
    thirdKeeper.writeNow();
    EXPECT_NE(thirdKeeper.copyPath(), firstKeeper.copyPath());
    EXPECT_NE(thirdKeeper.copyPath(), gone);
    EXPECT_TRUE(QFile::exists(firstKeeper.copyPath()));
    EXPECT_TRUE(QFile::exists(gone));
}

// A lock that cannot be written is no lock held: the copy is restored, and
// the keeper says once that it cannot keep new copies.
TEST_F(RecoveryKeeperTest, ALockThatCannotBeWrittenHidesNoCopy)
{
    const QString path = plant(QStringLiteral("unsaved-gone.mapcopy"), EncodeRecoveryCopy(copyWithCell(5)));
    // A folder where the lock file should be: it can be opened for reading
    // and locked, never written, as in a full or read-only folder.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral(".lock")));
    MapDocument doc;
    RecoveryKeeper keeper(doc, folder());
    QSignalSpy told(&keeper, &RecoveryKeeper::cannotKeep);
    ASSERT_EQ(keeper.waitingCopies().size(), 1);
    ASSERT_TRUE(keeper.restore(path));
    EXPECT_EQ(doc.state().grid.GetTile(5, 0), 1);
    doc.setSetting(Setting::Angle, 30);
    keeper.writeNow();
    EXPECT_EQ(told.count(), 1);
}

TEST_F(RecoveryKeeperTest, AFolderThatTakesNoCopyIsToldOnceAndEditingGoesOn)
{
    // A file where the folder should be: neither the folder nor a lock can be made.
    ASSERT_TRUE(QFile(folder()).open(QIODevice::WriteOnly));
    MapDocument doc;
    RecoveryKeeper keeper(doc, folder());
    QSignalSpy told(&keeper, &RecoveryKeeper::cannotKeep);
    EXPECT_TRUE(keeper.waitingCopies().isEmpty());
    for (int angle : {10, 20, 30}) {
        doc.setSetting(Setting::Angle, angle);
        keeper.writeNow();
    }
    EXPECT_EQ(told.count(), 1);
    EXPECT_EQ(doc.state().angle, 30);
    EXPECT_TRUE(told.value(0).value(0).toString().contains(QDir::toNativeSeparators(folder())));
}

} // namespace
} // namespace mobrex
