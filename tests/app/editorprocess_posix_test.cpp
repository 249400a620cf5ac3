// The editor itself, ended as a desktop ends it on a POSIX system: by a
// signal, or by its X display going away.

#include "recoverycopy.h"
#include "recoverysessionfixture.h"

#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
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
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        return env;
    }
    QString editorFolder() const { return dir.filePath(QStringLiteral("data/Mobrex/recovery")); }

    // The editor started on the display with arguments, and one cell painted
    // in it.
    void startAndPaint(int x, int y, const QStringList &arguments = {})
    {
        editor.setProcessEnvironment(environment());
        editor.setWorkingDirectory(dir.path());
        editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        editor.start(QStringLiteral(MOBREX_EDITOR), arguments);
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

    // The recent maps as the editor's settings file holds them.
    QStringList recentMapsOnDisk() const
    {
        return QSettings(dir.filePath(QStringLiteral("config/Mobrex/Mobrex.conf")), QSettings::IniFormat).value(QStringLiteral("recentMaps")).toStringList();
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
        QFile::remove(dir.filePath(QStringLiteral("config/Mobrex/Mobrex.conf")));
        startAndPaint(x, 4, {mapPath()});
        QTest::qWait(300);
        ASSERT_EQ(::kill(pid_t(editor.processId()), s.signal), 0);
        ASSERT_TRUE(editor.waitForFinished(10000));
        EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(editor.exitCode(), 128 + s.signal);
        EXPECT_EQ(paintedInTheCopy(x, 4), 1) << QDir(editorFolder()).entryList().join(' ').toStdString();
        // The map opened at the start is in the recent maps, written on the
        // way out if not before.
        EXPECT_EQ(recentMapsOnDisk(), QStringList{mapPath()});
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

} // namespace
} // namespace mobrex
