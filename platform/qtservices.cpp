#include "qtservices.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>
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

QString LocateProgram(const QString &program, const QString &appDir, const QString &workDir)
{
    for (const QString &dir : {appDir, workDir}) {
        if (dir.isEmpty())
            continue;
        const QFileInfo candidate(QDir(dir).filePath(program));
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.absoluteFilePath();
    }
    return QStandardPaths::findExecutable(program);
}

QString QtServices::startProgram(const QString &program, const QStringList &arguments)
{
    const QString path = LocateProgram(program, QCoreApplication::applicationDirPath(), QDir::currentPath());
    if (path.isEmpty())
        return QStringLiteral("\"%1\" was found neither beside the editor, nor in %2, nor on the PATH.")
            .arg(program, QDir::toNativeSeparators(QDir::currentPath()));

    // An argument list, never a shell command line: nothing in the
    // arguments can change what is run.
    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    process.setWorkingDirectory(QDir::currentPath());
#ifdef Q_OS_WIN
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *args) {
        args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        args->startupInfo->wShowWindow = SW_SHOWMAXIMIZED;
    });
#endif
    if (!process.startDetached())
        return QStringLiteral("\"%1\" could not be started: %2").arg(QDir::toNativeSeparators(path), process.errorString());
    return QString();
}

} // namespace mobrex
