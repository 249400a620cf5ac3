/*
 * Puts the Services interface onto Qt's own modal dialogs and QProcess, plus the helpers that find
 * a program and quote Windows arguments. The dialog methods turn Qt's empty or invalid result on
 * cancel into std::nullopt. startProgram runs LocateProgram, then has ProgramLaunch prepare a
 * Launch (runner, arguments, refusal), fills a QProcess and passes it to ProgramLaunch::setUp
 * before starting it detached. Every failure comes back as a text for the user, and success as an
 * empty text.
 */
#include "qtservices.h"
#include "programlaunch.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>


namespace mobrex {

std::optional<QString> QtServices::getOpenFileName(QWidget *parent, const QString &filter, const QString &current)
{
    const QString name = QFileDialog::getOpenFileName(parent, QString(), current, filter);
    // Qt gives an empty name when the dialog is cancelled, and no chosen file has an empty name,
    // so empty means cancelled.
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
    // An invalid colour is Qt's answer to Cancel; the dialog always opens on black, whatever was
    // picked before.
    const QColor colour = QColorDialog::getColor(Qt::black, parent);
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

void QtServices::message(QWidget *parent, const QString &text, const QString &title, const QString &details)
{
    // With empty details Qt shows no button to unfold them, so the default argument gives a plain
    // box.
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.setDetailedText(details);
    box.exec();
}

bool QtServices::ask(QWidget *parent, const QString &text, const QString &title, const QString &accept)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Cancel, parent);
    QPushButton *yes = box.addButton(accept, QMessageBox::AcceptRole);
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    // Escape or closing the window leaves clickedButton on Cancel or null, so both count as a
    // refusal.
    return box.clickedButton() == yes;
}

QString QuoteWindowsArgument(const QString &argument)
{
    // Plain arguments pass unchanged; an empty one must still be quoted, as "", or it would vanish
    // from the command line.
    if (!argument.isEmpty() && !argument.contains(QRegularExpression(QStringLiteral("[\\s\"]"))))
        return argument;
    // As the C runtime splits a command line: backslashes count only before
    // a quote, where each is doubled, and the quote is escaped.
    QString quoted = QStringLiteral("\"");
    int backslashes = 0;
    // Backslashes are held back until the next character shows what they precede. Example: a\"b
    // gives "a\\\"b", three backslashes, because the held one is doubled and one more escapes the
    // quote.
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
    // A file that cannot be opened or has fewer than two bytes is not a Windows program.
    return file.open(QIODevice::ReadOnly) && file.read(2) == "MZ";
}

QString LocateProgram(const QString &program, const QString &appDir, const QString &workDir)
{
    QString cannotStart;
    // The game folder first, so that the game of the folder being edited
    // is the one started, then beside the editor, then PATH.
    for (const QString &dir : {workDir, appDir}) {
        // Skipped, because an empty QDir would name the current directory instead of nothing.
        if (dir.isEmpty())
            continue;
        const QFileInfo candidate(QDir(dir).filePath(program));
        if (!candidate.isFile())
            continue;
        if (ProgramLaunch::canStart(candidate))
            return candidate.absoluteFilePath();
        // Only the first file that cannot start is kept, so the one in workDir wins over the one
        // in appDir.
        if (cannotStart.isEmpty())
            cannotStart = candidate.absoluteFilePath();
    }
    const QString onPath = QStandardPaths::findExecutable(program);
    // A startable program on PATH beats a local file that cannot start.
    return onPath.isEmpty() ? cannotStart : onPath;
}

QString QtServices::startProgram(const QString &program, const QStringList &arguments)
{
    const QString appDir = QCoreApplication::applicationDirPath();
    const QString workDir = QDir::currentPath();
    // The current directory is read on each call, and it is also the started program's working
    // directory.
    const QString path = LocateProgram(program, appDir, workDir);
    if (path.isEmpty()) {
        return QStringLiteral("\"%1\" was found neither in the game folder %2, nor beside the editor in %3, nor on the PATH.")
            .arg(program, QDir::toNativeSeparators(workDir), QDir::toNativeSeparators(appDir));
    }
    const ProgramLaunch::Launch launch = ProgramLaunch::prepare(program, path, arguments);
    // A non-empty refusal means the platform will not start this file, and it already says why.
    if (!launch.refusal.isEmpty())
        return launch.refusal;

    // An argument list, never a shell command line: nothing in the
    // arguments can change what is run.
    QProcess process;
    process.setProgram(launch.runner);
    process.setArguments(launch.arguments);
    process.setWorkingDirectory(workDir);
    ProgramLaunch::setUp(process, launch);
    // startDetached does not wait, so the QProcess can be destroyed on return without touching the
    // started program.
    if (!process.startDetached()) {
        // The platform may explain the failure better than Qt; on Windows it never does, so
        // errorString is used.
        const QString explained = ProgramLaunch::explainFailure(program, path, launch, process);
        if (!explained.isEmpty())
            return explained;
        return QStringLiteral("\"%1\" could not be started: %2").arg(QDir::toNativeSeparators(launch.runner), process.errorString());
    }
    return QString();
}

} // namespace mobrex
