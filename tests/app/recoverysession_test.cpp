// The unsaved map across runs of the editor, as main sets it up: each way
// the editor can end, and what the next start shows.

#include "fakeservices.h"
#include "mainform.h"
#include "mainformprobe.h"
#include "mapfile.h"
#include "mapedit.h"
#include "recoverysession.h"
#include "recoverysessionfixture.h"
#include "statusline.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace mobrex {
namespace {

const char ChildFolder[] = "MOBREX_RECOVERY_CHILD_FOLDER";

// How an editor ends, and whether the next start brings its map back.
struct Ending
{
    const char *name;
    bool changed;
    void (*end)(Editor &);
};

TEST_F(RecoverySessionTest, EachWayTheEditorEndsAndWhatTheNextStartShows)
{
    const Ending endings[] = {
        {"the window closed with unsaved changes", true, [](Editor &e) { e.form.close(); }},
        {"Ctrl+Q", true,
         [](Editor &e) {
             e.form.show();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.form));
             QTest::keyClick(&e.form, Qt::Key_Q, Qt::ControlModifier);
             ASSERT_FALSE(e.form.isVisible());
         }},
        {"a clean close", false, [](Editor &e) { e.form.close(); }},
    };
    for (const Ending &ending : endings) {
        SCOPED_TRACE(ending.name);
        EditorSettings().removeRecentMap(mapPath());
        {
            std::unique_ptr<Editor> first = start(mapPath());
            if (ending.changed)
                first->paint(5, 6);
            // The recent maps, held back from the disk while the editor
            // runs, are written on the way out too.
            ASSERT_TRUE(first->form.settings().pending());
            ending.end(*first);
            EXPECT_FALSE(first->form.settings().pending());
            EXPECT_EQ(EditorSettings().recentMaps().value(0), mapPath());
        }
        std::unique_ptr<Editor> next = start();
        MapDocument &doc = next->form.document();
        if (ending.changed) {
            EXPECT_EQ(doc.state().grid.GetTile(5, 6), 1);
            EXPECT_EQ(doc.state().grid.GetTile(2, 1), 1) << "the map opened before";
            EXPECT_EQ(ui(next->form).MapEdit1->GetTile(5, 6), 1);
            EXPECT_EQ(next->form.windowTitle(), QStringLiteral("Race3.Map[*] \u2014 Mobrex"));
            EXPECT_TRUE(next->form.isWindowModified());
            EXPECT_EQ(doc.undoText(), QStringLiteral("Restore unsaved map"));
            click(next->form, QStringLiteral("undo"));
        }
        // The start as it is without any copy.
        EXPECT_EQ(next->form.windowTitle(), QStringLiteral("Mobrex"));
        EXPECT_FALSE(next->form.isWindowModified());
        EXPECT_FALSE(doc.canUndo());
        EXPECT_TRUE(doc.state() == MapState::defaults(doc.tilesets()));
        next->form.close();
        // Undoing the restore throws nothing away: the copy waits for the
        // next start.
        EXPECT_EQ(copies().size(), ending.changed ? 1 : 0) << copies().join(' ').toStdString();
        EXPECT_TRUE(next->services.messages.isEmpty());
        next.reset();
        QDir(folder()).removeRecursively();
    }
}

// Run by the test below as a child process: an editor that paints a cell,
// says so, and waits to be killed.
TEST(RecoverySessionChild, PaintsACellAndWaits)
{
    const QString recovery = qEnvironmentVariable(ChildFolder);
    if (recovery.isEmpty())
        GTEST_SKIP() << "runs only as the child of KilledAfterAStrokeLosesNothing";
    Editor editor(QFileInfo(recovery).path(), recovery);
    editor.paint(9, 10);
    std::fputs("painted\n", stdout);
    std::fflush(stdout);
    QTest::qWait(60000);
    FAIL() << "not killed";
}

TEST_F(RecoverySessionTest, KilledAfterAStrokeLosesNothing)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(ChildFolder), folder());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=RecoverySessionChild.*")});
    QByteArray out;
    while (!out.contains("painted") && child.waitForReadyRead(20000))
        out += child.readAllStandardOutput();
    ASSERT_TRUE(out.contains("painted")) << out.toStdString();
    // Three seconds after the stroke, as a kill may come at any moment.
    QTest::qWait(3000);
    child.kill(); // SIGKILL where there are signals
    ASSERT_TRUE(child.waitForFinished(5000));

    std::unique_ptr<Editor> next = start();
    EXPECT_EQ(next->form.document().state().grid.GetTile(9, 10), 1);
    EXPECT_TRUE(next->form.isWindowModified());
    EXPECT_EQ(next->form.windowTitle(), QStringLiteral("Mobrex[*]"));
}

TEST_F(RecoverySessionTest, AStartWithAMapLeavesTheCopyForALaterStart)
{
    {
        std::unique_ptr<Editor> first = start();
        first->paint(4, 4);
        first->form.close();
    }
    ASSERT_EQ(copies().size(), 1);
    QFile copy(QDir(folder()).filePath(copies().first()));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    const QByteArray bytes = copy.readAll();
    copy.close();
    {
        std::unique_ptr<Editor> withMap = start(mapPath());
        EXPECT_EQ(withMap->form.document().fileName(), mapPath());
        EXPECT_FALSE(withMap->form.isWindowModified());
        withMap->form.close();
    }
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), bytes);
    EXPECT_EQ(start()->form.document().state().grid.GetTile(4, 4), 1);
}

TEST_F(RecoverySessionTest, ARestoredMapBringsItsGameFolderUnlessTheCommandLineNamedOne)
{
    const QString before = QDir::currentPath();
    const QString other = dir.filePath(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(other));
    QFile list(QDir(other).filePath(QStringLiteral("tilelist.txt")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("X,9,9,9,9\r\nY,0,0,0,0\r\nZ,8,8,8,8\r\n");
    list.close();
    const QString map = QDir(other).filePath(QStringLiteral("Race3.Map"));
    ASSERT_TRUE(QFile::copy(mapPath(), map));
    auto entries = [](Editor &editor) { return ui(editor.form).TilesetList->count(); };
    {
        // Started on the map, as main starts it: in the map's game folder.
        Editor first(other, folder(), map, GameFolderSwitch::StartFolder::Named);
        ASSERT_EQ(entries(first), 3);
        first.paint(4, 4);
        first.form.close();
    }
    QDir::setCurrent(dir.path());
    {
        // --game-dir wins: the map comes back in the folder named.
        Editor named(dir.path(), folder(), QString(), GameFolderSwitch::StartFolder::Named);
        EXPECT_EQ(named.form.document().fileName(), map);
        EXPECT_EQ(entries(named), 2);
        EXPECT_EQ(QFileInfo(QDir::currentPath()), QFileInfo(dir.path()));
        named.form.close();
    }
    {
        // Chosen from "Recovered maps" later on, it brings its folder as an
        // open does.
        std::unique_ptr<Editor> withMap = start(mapPath());
        ASSERT_EQ(entries(*withMap), 2);
        QMenu *menu = withMap->session.recoveredMapsAction()->menu();
        emit menu->aboutToShow();
        ASSERT_EQ(menu->actions().size(), 1);
        menu->actions().first()->trigger();
        EXPECT_EQ(withMap->form.document().fileName(), map);
        EXPECT_EQ(entries(*withMap), 3);
        EXPECT_EQ(QFileInfo(QDir::currentPath()), QFileInfo(other));
        withMap->form.close();
    }
    QDir::setCurrent(dir.path());
    std::unique_ptr<Editor> next = start();
    EXPECT_EQ(next->form.document().fileName(), map);
    EXPECT_EQ(next->form.document().state().grid.GetTile(4, 4), 1);
    EXPECT_EQ(entries(*next), 3);
    EXPECT_EQ(ui(next->form).TilesetList->currentIndex(), 1); // Y: the map's own numbers in its own list
    EXPECT_EQ(QFileInfo(QDir::currentPath()), QFileInfo(other));
    EXPECT_EQ(next->form.settings().gameFolder(), other);
    next.reset();
    QDir::setCurrent(before);
}

TEST_F(RecoverySessionTest, ASaveRemovesTheCopy)
{
    std::unique_ptr<Editor> editor = start(mapPath());
    editor->paint(8, 8);
    editor->session.keeper().writeNow();
    ASSERT_EQ(copies().size(), 1);
    editor->services.fileReplies.push_back(mapPath());
    click(editor->form, QStringLiteral("save"));
    ASSERT_FALSE(editor->form.isWindowModified());
    QTRY_VERIFY_WITH_TIMEOUT(copies().isEmpty(), 2000);
}

// No dialog in the middle of a gesture: the status line says it, once.
TEST_F(RecoverySessionTest, AnUnwritableFolderIsSaidInTheStatusLineAndEditingGoesOn)
{
    ASSERT_TRUE(QFile(folder()).open(QIODevice::WriteOnly)); // a file where the folder should be
    std::unique_ptr<Editor> editor = start();
    editor->paint(0, 3);
    QTRY_VERIFY_WITH_TIMEOUT(editor->form.statusLine().text().contains(QDir::toNativeSeparators(folder())), RecoveryKeeper::WriteDelayMs + 1500);
    const QString said = editor->form.statusLine().text();
    EXPECT_TRUE(said.startsWith(QStringLiteral("Unsaved changes cannot be kept"))) << said.toStdString();
    for (int x = 1; x < 3; ++x) {
        editor->paint(x, 3);
        editor->session.keeper().writeNow();
    }
    editor->form.close();
    EXPECT_EQ(editor->form.statusLine().text(), said) << "said once";
    EXPECT_TRUE(editor->services.messages.isEmpty());
    EXPECT_EQ(editor->form.document().state().grid.GetTile(2, 3), 1);
    EXPECT_EQ(editor->form.document().stepCount(), 3);
}

// Several unsaved maps from editors that died: the newest comes back, the
// others wait, the status line says how many, and "Recovered maps" lists
// them; choosing one puts it back as one step and leaves the map shown
// waiting in its place. A start with a map says the same.
TEST_F(RecoverySessionTest, CopiesBeyondOneWaitInTheRecoveredMapsList)
{
    for (int k = 0; k < 7; ++k) {
        std::unique_ptr<Editor> dead = start();
        // Each start brings back the copy before; "new" leaves it waiting.
        dead->form.document().newMap();
        dead->paint(k, 15);
        dead->session.keeper().writeNow();
        QTest::qWait(20); // copies told apart by their time
        const QString copy = dead->session.keeper().copyPath();
        dead.reset();
        ASSERT_TRUE(QFile::exists(copy));
    }
    ASSERT_EQ(copies().size(), 7);
    {
        std::unique_ptr<Editor> withMap = start(mapPath());
        EXPECT_EQ(withMap->form.statusLine().text(),
                  QStringLiteral("7 unsaved maps from earlier runs wait: see \"Recovered maps\" on the toolbar."));
    }
    std::unique_ptr<Editor> editor = start();
    MapDocument &doc = editor->form.document();
    EXPECT_EQ(doc.state().grid.GetTile(6, 15), 1) << "the newest";
    EXPECT_EQ(editor->form.statusLine().text(),
              QStringLiteral("6 more unsaved maps from earlier runs wait: see \"Recovered maps\" on the toolbar."));
    QAction *recovered = editor->session.recoveredMapsAction();
    ASSERT_TRUE(recovered->isVisible());
    emit recovered->menu()->aboutToShow();
    const QList<QAction *> entries = recovered->menu()->actions();
    ASSERT_EQ(entries.size(), 6);
    EXPECT_TRUE(entries[0]->text().startsWith(QStringLiteral("(new map), kept "))) << entries[0]->text().toStdString();
    entries.last()->trigger(); // the oldest
    EXPECT_EQ(doc.state().grid.GetTile(0, 15), 1);
    EXPECT_EQ(doc.state().grid.GetTile(6, 15), 0);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Restore unsaved map"));
    emit recovered->menu()->aboutToShow();
    EXPECT_EQ(recovered->menu()->actions().size(), 6) << "the map shown before waits in its place";
    editor->form.close();
    editor.reset();
    EXPECT_EQ(copies().size(), 7) << "nothing deleted";
}

} // namespace
} // namespace mobrex
