// The editor itself, ended as a desktop ends it on a POSIX system: by a
// signal, or by its X display going away.

#include "editordisplay.h"
#include "recoverycopy.h"
#include "recoverysessionfixture.h"

#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace mobrex {
namespace {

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
        if (const QString missing = EditorDisplay::missingTools(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(desktop.startServer()) << "Xvfb did not start";
    }

    // The editor started on the display with arguments, and one cell
    // painted in it.
    void startAndPaint(int x, int y, const QStringList &arguments = {})
    {
        ASSERT_TRUE(desktop.startEditor(dir.path(), arguments));
        const QString window = desktop.xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("Mobrex")}).split('\n').value(0);
        ASSERT_FALSE(window.isEmpty());
        QTest::qWait(500); // drawn and taking input
        // The grid is at (8, 48) in the window, 20 pixels a cell.
        desktop.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(8 + 20 * x + 10), QString::number(48 + 20 * y + 10),
                   QStringLiteral("click"), QStringLiteral("1")});
    }

    // What the next start would bring back.
    int paintedInTheCopy(int x, int y)
    {
        const QStringList names = QDir(desktop.recoveryFolder()).entryList({QStringLiteral("*.mapcopy")}, QDir::Files);
        for (const QString &name : names) {
            QFile file(QDir(desktop.recoveryFolder()).filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const RecoveryCopyResult read = ReadRecoveryCopy(file.readAll(), name);
            if (read && read.copy->state.grid.GetTile(x, y) == 1)
                return 1;
        }
        return 0;
    }

    // The recent maps as the editor's settings file holds them.
    QStringList recentMapsOnDisk() const
    {
        return QSettings(desktop.settingsFile(), QSettings::IniFormat).value(QStringLiteral("recentMaps")).toStringList();
    }

    EditorDisplay desktop{dir.path()};
};

TEST_F(EditorProcessTest, EverySignalThatEndsTheEditorWritesTheCopyFirst)
{
    const struct
    {
        const char *name;
        int signal;
    } signals_[] = {{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}};
    int cell = 2;
    for (const auto &s : signals_) {
        SCOPED_TRACE(s.name);
        QFile::remove(desktop.settingsFile());
        startAndPaint(cell, 4, {mapPath()});
        QTest::qWait(300);
        ASSERT_EQ(::kill(pid_t(desktop.editor.processId()), s.signal), 0);
        ASSERT_TRUE(desktop.editor.waitForFinished(10000));
        EXPECT_EQ(desktop.editor.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(desktop.editor.exitCode(), 128 + s.signal);
        EXPECT_EQ(paintedInTheCopy(cell, 4), 1) << QDir(desktop.recoveryFolder()).entryList().join(' ').toStdString();
        // The map opened at the start is in the recent maps, written on the
        // way out if not before.
        EXPECT_EQ(recentMapsOnDisk(), QStringList{mapPath()});
        ++cell;
    }
}

TEST_F(EditorProcessTest, TheDisplayGoingAwayWritesTheCopyFirst)
{
    startAndPaint(6, 7);
    QTest::qWait(300);
    desktop.killServer();
    ASSERT_TRUE(desktop.editor.waitForFinished(10000));
    EXPECT_EQ(paintedInTheCopy(6, 7), 1) << QDir(desktop.recoveryFolder()).entryList().join(' ').toStdString();
}

} // namespace
} // namespace mobrex
