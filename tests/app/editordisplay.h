#pragma once

// The editor itself on an X server of the test's own: Xvfb on a display it
// picks, the editor started there with a home folder of the test's, and
// xdotool to give it input as a user would.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace mobrex {

struct EditorDisplay
{
    // home: the editor's HOME, its data (recovery copies) and settings below it.
    explicit EditorDisplay(const QString &home)
        : home(home)
    {
    }

    ~EditorDisplay()
    {
        endEditor();
        if (xvfb.state() != QProcess::NotRunning) {
            xvfb.terminate();
            xvfb.waitForFinished();
        }
    }

    // Why the editor cannot be run on a display of its own here, or nothing.
    static QString missingTools()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            return QStringLiteral("needs Xvfb and xdotool (build.sh installs them) to run the editor on a display of its own");
        return QString();
    }

    // A new X server; false when it did not come up.
    bool startServer()
    {
        xvfb.setProgram(QStringLiteral("Xvfb"));
        // -displayfd: the server picks a free display and says which.
        xvfb.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                           QStringLiteral("800x600x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        xvfb.start();
        QByteArray out;
        while (!out.contains('\n') && xvfb.waitForReadyRead(10000))
            out += xvfb.readAllStandardOutput();
        if (!out.contains('\n'))
            return false;
        display = QStringLiteral(":") + QString::fromLatin1(out.trimmed());
        return true;
    }

    // The display goes away under the editor, as when the X server dies.
    void killServer()
    {
        xvfb.kill();
        xvfb.waitForFinished();
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home).filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral("config")));
        // The window slots of editors started by other tests meanwhile are
        // kept elsewhere, so this window opens where the first one does.
        env.insert(QStringLiteral("TMPDIR"), home);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
        // A session bus that is not there: Qt's accessibility bridge looks
        // for one at every start, and without an address libdbus starts a
        // bus of its own for the display (dbus-launch --autolaunch, where
        // dbus-x11 is installed), once for each editor and each X server,
        // which slowed a start past a minute under load. Nor does the
        // editor reach the desktop's own bus when the tests run in one.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + QDir(home).filePath(QStringLiteral("no-bus")));
        // Qt's own dialogs, whatever desktop the tests run in.
        env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
        env.remove(QStringLiteral("DESKTOP_SESSION"));
        env.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
        return env;
    }

    QString recoveryFolder() const { return QDir(home).filePath(QStringLiteral("data/Mobrex/recovery")); }
    QString settingsFile() const { return QDir(home).filePath(QStringLiteral("config/Mobrex/Mobrex.conf")); }
    // Private to the user, as the system makes it.
    QString runtimeFolder() const
    {
        const QString folder = QDir(home).filePath(QStringLiteral("runtime"));
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return folder;
    }

    // The editor, in folder (its game folder), with arguments.
    bool startEditor(const QString &folder, const QStringList &arguments = {})
    {
        editor.setProcessEnvironment(environment());
        editor.setWorkingDirectory(folder);
        if (editorLog.isEmpty())
            editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        else
            editor.setStandardErrorFile(editorLog, QIODevice::Append);
        editor.start(QStringLiteral(MOBREX_EDITOR), arguments);
        return editor.waitForStarted();
    }

    void endEditor()
    {
        if (editor.state() != QProcess::NotRunning) {
            editor.kill();
            editor.waitForFinished();
        }
    }

    // xdotool on the display: what it printed.
    QString xdotool(const QStringList &arguments) const
    {
        QProcess tool;
        tool.setProcessEnvironment(environment());
        tool.start(QStringLiteral("xdotool"), arguments);
        tool.waitForFinished(10000);
        return QString::fromLatin1(tool.readAllStandardOutput()).trimmed();
    }

    QString home;
    QString display;
    QString editorLog; // where the editor's messages go; the test's own output when empty
    QProcess xvfb;
    QProcess editor;
};

} // namespace mobrex
