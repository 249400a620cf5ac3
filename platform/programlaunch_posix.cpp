#include "programlaunch.h"
#include "qtservices.h"

#include <QDir>
#include <QStandardPaths>

#include <cerrno>

namespace mobrex::ProgramLaunch {

bool canStart(const QFileInfo &file)
{
    // Copied game files often lack the execute bit; Wine starts them anyway.
    return file.isExecutable() || IsWindowsProgram(file.absoluteFilePath());
}

Launch prepare(const QString &program, const QString &path, const QStringList &arguments)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (IsWindowsProgram(path)) {
        const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
        if (wine.isEmpty())
            return {QString(), {},
                    QStringLiteral("%1 is a Windows program. Wine is needed to start it from here, and \"wine\" is not on "
                                   "the PATH: install Wine, or start the game yourself.")
                        .arg(shown)};
        return {wine, QStringList{path} + arguments, QString()};
    }
    if (!QFileInfo(path).isExecutable())
        return {QString(), {},
                QStringLiteral("\"%1\" was found at %2, but it is not executable: its execute permission is not set.")
                    .arg(program, shown)};
    return {path, arguments, QString()};
}

void setUp(QProcess &, const Launch &)
{
    // The game decides its own window here.
}

QString explainFailure(const QString &program, const QString &path, const Launch &launch, const QProcess &process)
{
    // The kernel refuses a file that is marked executable but is no program
    // it knows: a binary for another system, or a script without its "#!"
    // line.
    if (launch.runner == path && process.errorString().contains(qt_error_string(ENOEXEC)))
        return QStringLiteral("\"%1\" was found at %2, but it is not a program for this system (%3).")
            .arg(program, QDir::toNativeSeparators(path), process.errorString());
    return QString();
}

} // namespace mobrex::ProgramLaunch
