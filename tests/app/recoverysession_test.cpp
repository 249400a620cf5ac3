// The unsaved map across runs of the editor, as main sets it up: each way
// the editor can end, and what the next start shows.

#include "fakeservices.h"
#include "mainform.h"
#include "mainformprobe.h"
#include "mapfile.h"
#include "mapedit.h"
#include "recoverysession.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace mobrex {
namespace {

const char ChildFolder[] = "MOBREX_RECOVERY_CHILD_FOLDER";

// One run of the editor: the window and the session over a recovery folder,
// started as main starts them.
struct Editor
{
    Editor(const QString &gameFolder, const QString &recoveryFolder, const QString &map = QString())
        : form(services, QDir(gameFolder).filePath(QStringLiteral("tilelist.txt")))
        , session(form, services, recoveryFolder)
    {
        session.start(map);
    }

    // A left-button press and release on cell (x, y): one painted cell.
    void paint(int x, int y)
    {
        const QPointF pos(20 * x + 10, 20 * y + 10);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, pos, ui(form).MapEdit1->mapToGlobal(pos), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(ui(form).MapEdit1, &event);
        }
    }

    FakeServices services;
    MainForm form;
    RecoverySession session;
};

class RecoverySessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QFile list(dir.filePath(QStringLiteral("tilelist.txt")));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("A,1,2,3,4\r\nB,5,6,7,8\r\n");
        list.close();
        // A map to open, so that the copy has a file name to bring back.
        MapFile map;
        map.flagCount = 2;
        map.flags[0] = {1, 2};
        map.flags[1] = {2, 2};
        map.cells[1][1] = map.cells[2][1] = 1;
        ASSERT_EQ(SaveMapFile(mapPath(), map), QString());
    }

    QString folder() const { return dir.filePath(QStringLiteral("recovery")); }
    QString mapPath() const { return dir.filePath(QStringLiteral("Race3.Map")); }
    QStringList copies() const { return QDir(folder()).entryList({QStringLiteral("*.mapcopy")}, QDir::Files); }
    std::unique_ptr<Editor> start(const QString &map = QString()) { return std::make_unique<Editor>(dir.path(), folder(), map); }

    QTemporaryDir dir;
};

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
        {
            std::unique_ptr<Editor> first = start(mapPath());
            if (ending.changed)
                first->paint(5, 6);
            ending.end(*first);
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
        EXPECT_TRUE(copies().isEmpty()) << copies().join(' ').toStdString();
        EXPECT_TRUE(next->services.messages.isEmpty());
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

TEST_F(RecoverySessionTest, AnUnwritableFolderIsToldOnceAndEditingGoesOn)
{
    ASSERT_TRUE(QFile(folder()).open(QIODevice::WriteOnly)); // a file where the folder should be
    std::unique_ptr<Editor> editor = start();
    editor->paint(0, 3);
    QTRY_COMPARE_WITH_TIMEOUT(editor->services.messages.size(), 1, RecoveryKeeper::WriteDelayMs + 1500);
    for (int x = 1; x < 3; ++x) {
        editor->paint(x, 3);
        editor->session.keeper().writeNow();
    }
    editor->form.close();
    ASSERT_EQ(editor->services.messages.size(), 1);
    EXPECT_EQ(editor->services.messages[0].title, QStringLiteral("Unsaved Changes"));
    EXPECT_EQ(editor->form.document().state().grid.GetTile(2, 3), 1);
    EXPECT_EQ(editor->form.document().stepCount(), 3);
}

} // namespace
} // namespace mobrex
