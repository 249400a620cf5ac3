// The unsaved map across runs of the editor, as main sets it up: each way
// the editor can end, and what the next start shows.

#include "fakeservices.h"
#include "mainform.h"
#include "mainformprobe.h"
#include "mapfile.h"
#include "mapedit.h"
#include "recoverysession.h"
#include "statusline.h"

#include <QApplication>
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

#ifndef Q_OS_WIN
#include <csignal>
#endif

namespace mobrex {
namespace {

const char ChildFolder[] = "MOBREX_RECOVERY_CHILD_FOLDER";

// One run of the editor: the window and the session over a recovery folder,
// started as main starts them.
struct Editor
{
    Editor(const QString &gameFolder, const QString &recoveryFolder, const QString &map = QString())
        : form(services, QDir(gameFolder).filePath(QStringLiteral("tilelist.txt")))
        , session(form, recoveryFolder)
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

// The editor itself, ended as a desktop ends it. A cell is painted through
// the window system, then the editor is sent a signal, or its display goes
// away, 0.3 s later (well within the delay of a copy); the next start must
// bring the cell back.
class EditorProcessTest : public RecoverySessionTest
{
protected:
    void SetUp() override
    {
        RecoverySessionTest::SetUp();
#ifdef Q_OS_WIN
        GTEST_SKIP() << "signals and an X display are for POSIX systems";
#else
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "needs Xvfb and xdotool (build.sh installs them) to run the editor on a display of its own";
        xvfb.setProgram(QStringLiteral("Xvfb"));
        // -displayfd: the server picks a free display and says which.
        xvfb.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("800x600x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        xvfb.start();
        QByteArray out;
        while (!out.contains('\n') && xvfb.waitForReadyRead(10000))
            out += xvfb.readAllStandardOutput();
        ASSERT_TRUE(out.contains('\n')) << "Xvfb did not start";
        display = QStringLiteral(":") + QString::fromLatin1(out.trimmed());
#endif
    }

    void TearDown() override
    {
        if (editor.state() != QProcess::NotRunning) {
            editor.kill();
            editor.waitForFinished();
        }
        if (xvfb.state() != QProcess::NotRunning) {
            xvfb.terminate();
            xvfb.waitForFinished();
        }
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        return env;
    }
    QString editorFolder() const { return dir.filePath(QStringLiteral("data/Mobrex/recovery")); }

    // The editor started on the display, and one cell painted in it.
    void startAndPaint(int x, int y)
    {
        editor.setProcessEnvironment(environment());
        editor.setWorkingDirectory(dir.path());
        editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        editor.start(QStringLiteral(MOBREX_EDITOR), {});
        ASSERT_TRUE(editor.waitForStarted());
        const QString window = xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("Mobrex")}).split('\n').value(0);
        ASSERT_FALSE(window.isEmpty());
        QTest::qWait(500); // drawn and taking input
        // The grid is at (8, 48) in the window, 20 pixels a cell.
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(8 + 20 * x + 10), QString::number(48 + 20 * y + 10),
                 QStringLiteral("click"), QStringLiteral("1")});
    }

    QString xdotool(const QStringList &arguments)
    {
        QProcess tool;
        tool.setProcessEnvironment(environment());
        tool.start(QStringLiteral("xdotool"), arguments);
        tool.waitForFinished(10000);
        return QString::fromLatin1(tool.readAllStandardOutput()).trimmed();
    }

    // What the next start would bring back.
    int paintedInTheCopy(int x, int y)
    {
        const QStringList names = QDir(editorFolder()).entryList({QStringLiteral("*.mapcopy")}, QDir::Files);
        for (const QString &name : names) {
            QFile file(QDir(editorFolder()).filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const RecoveryCopyResult read = ReadRecoveryCopy(file.readAll(), name);
            if (read && read.copy->state.grid.GetTile(x, y) == 1)
                return 1;
        }
        return 0;
    }

    QProcess xvfb;
    QProcess editor;
    QString display;
};

#ifndef Q_OS_WIN
TEST_F(EditorProcessTest, EverySignalThatEndsTheEditorWritesTheCopyFirst)
{
    const struct
    {
        const char *name;
        int signal;
    } signals_[] = {{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}};
    int x = 2;
    for (const auto &s : signals_) {
        SCOPED_TRACE(s.name);
        startAndPaint(x, 4);
        QTest::qWait(300);
        ASSERT_EQ(::kill(pid_t(editor.processId()), s.signal), 0);
        ASSERT_TRUE(editor.waitForFinished(10000));
        EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(editor.exitCode(), 128 + s.signal);
        EXPECT_EQ(paintedInTheCopy(x, 4), 1) << QDir(editorFolder()).entryList().join(' ').toStdString();
        ++x;
    }
}

TEST_F(EditorProcessTest, TheDisplayGoingAwayWritesTheCopyFirst)
{
    startAndPaint(6, 7);
    QTest::qWait(300);
    xvfb.kill();
    xvfb.waitForFinished();
    ASSERT_TRUE(editor.waitForFinished(10000));
    EXPECT_EQ(paintedInTheCopy(6, 7), 1) << QDir(editorFolder()).entryList().join(' ').toStdString();
}
#endif

} // namespace
} // namespace mobrex
