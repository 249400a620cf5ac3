#include "qtservices.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#endif

namespace mobrex {

std::optional<QString> QtServices::getOpenFileName(QWidget *parent, const QString &filter, const QString &current)
{
    const QString name = QFileDialog::getOpenFileName(parent, QString(), current, filter);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> QtServices::getSaveFileName(QWidget *parent, const QString &filter, const QString &current)
{
    const QString name = QFileDialog::getSaveFileName(parent, QString(), current, filter);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QColor> QtServices::getColor(QWidget *parent)
{
    const QColor colour = QColorDialog::getColor(Qt::black, parent);
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

void QtServices::message(QWidget *parent, const QString &text, const QString &title, const QString &details)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.setDetailedText(details);
    box.exec();
}

namespace {

bool canStart(const QFileInfo &file)
{
#ifdef Q_OS_WIN
    return file.isExecutable();
#else
    // Copied game files often lack the execute bit; Wine starts them anyway.
    return file.isExecutable() || IsWindowsProgram(file.absoluteFilePath());
#endif
}

} // namespace

QString QuoteWindowsArgument(const QString &argument)
{
    if (!argument.isEmpty() && !argument.contains(QRegularExpression(QStringLiteral("[\\s\"]"))))
        return argument;
    // As the C runtime splits a command line: backslashes count only before
    // a quote, where each is doubled, and the quote is escaped.
    QString quoted = QStringLiteral("\"");
    int backslashes = 0;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        if (c == QLatin1Char('"'))
            quoted += QString(2 * backslashes + 1, QLatin1Char('\\'));
        else
            quoted += QString(backslashes, QLatin1Char('\\'));
        backslashes = 0;
        quoted += c;
    }
    quoted += QString(2 * backslashes, QLatin1Char('\\')) + QLatin1Char('"');
    return quoted;
}

bool IsWindowsProgram(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(2) == "MZ";
}

QString LocateProgram(const QString &program, const QString &appDir, const QString &workDir)
{
    QString cannotStart;
    // The game folder first, so that the game of the folder being edited
    // is the one started, then beside the editor, then PATH.
    for (const QString &dir : {workDir, appDir}) {
        if (dir.isEmpty())
            continue;
        const QFileInfo candidate(QDir(dir).filePath(program));
        if (!candidate.isFile())
            continue;
        if (canStart(candidate))
            return candidate.absoluteFilePath();
        if (cannotStart.isEmpty())
            cannotStart = candidate.absoluteFilePath();
    }
    const QString onPath = QStandardPaths::findExecutable(program);
    return onPath.isEmpty() ? cannotStart : onPath;
}

QString QtServices::startProgram(const QString &program, const QStringList &arguments)
{
    const QString appDir = QCoreApplication::applicationDirPath();
    const QString workDir = QDir::currentPath();
    const QString path = LocateProgram(program, appDir, workDir);
    if (path.isEmpty()) {
        return QStringLiteral("\"%1\" was found neither in the game folder %2, nor beside the editor in %3, nor on the PATH.")
            .arg(program, QDir::toNativeSeparators(workDir), QDir::toNativeSeparators(appDir));
    }
    const QString shown = QDir::toNativeSeparators(path);

    QString runner = path;
    QStringList runnerArguments = arguments;
#ifndef Q_OS_WIN
    if (IsWindowsProgram(path)) {
        runner = QStandardPaths::findExecutable(QStringLiteral("wine"));
        if (runner.isEmpty())
            return QStringLiteral("%1 is a Windows program. Wine is needed to start it from here, and \"wine\" is not on "
                                  "the PATH: install Wine, or start the game yourself.")
                .arg(shown);
        runnerArguments.prepend(path);
    } else if (!QFileInfo(path).isExecutable()) {
        return QStringLiteral("\"%1\" was found at %2, but it is not executable: its execute permission is not set.")
            .arg(program, shown);
    }
#endif

    // An argument list, never a shell command line: nothing in the
    // arguments can change what is run.
    QProcess process;
    process.setProgram(runner);
    process.setArguments(runnerArguments);
    process.setWorkingDirectory(workDir);
#ifdef Q_OS_WIN
    // Maximised and given the focus; the command line is the program's
    // full path quoted, then the arguments, one blank apart (Qt puts two
    // blanks after the program). startDetached applies the modifier.
    QString commandLine = QLatin1Char('"') + QDir::toNativeSeparators(runner) + QLatin1Char('"');
    for (const QString &argument : runnerArguments)
        commandLine += QLatin1Char(' ') + QuoteWindowsArgument(argument);
    // CreateProcessW may write into the command line: it gets a buffer of
    // the modifier's own, which lives as long as the process object.
    process.setCreateProcessArgumentsModifier([buffer = commandLine.toStdWString()](
                                                  QProcess::CreateProcessArguments *args) mutable {
        args->arguments = buffer.data();
        args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        args->startupInfo->wShowWindow = SW_SHOWMAXIMIZED;
    });
#endif
    if (!process.startDetached()) {
#ifndef Q_OS_WIN
        // The kernel refuses a file that is marked executable but is no
        // program it knows: a binary for another system, or a script
        // without its "#!" line.
        if (runner == path && process.errorString().contains(qt_error_string(ENOEXEC)))
            return QStringLiteral("\"%1\" was found at %2, but it is not a program for this system (%3).")
                .arg(program, shown, process.errorString());
#endif
        return QStringLiteral("\"%1\" could not be started: %2").arg(QDir::toNativeSeparators(runner), process.errorString());
    }
    return QString();
}

} // namespace mobrex
