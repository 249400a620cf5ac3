#include "programlaunch.h"
#include "qtservices.h"

#include <QDir>

#include <windows.h>

namespace mobrex::ProgramLaunch {

bool canStart(const QFileInfo &file)
{
    return file.isExecutable();
}

Launch prepare(const QString &, const QString &path, const QStringList &arguments)
{
    return {path, arguments, QString()};
}

void setUp(QProcess &process, const Launch &launch)
{
    // Maximised and given the focus; the command line is the program's
    // full path quoted, then the arguments, one blank apart (Qt puts two
    // blanks after the program). startDetached applies the modifier.
    QString commandLine = QLatin1Char('"') + QDir::toNativeSeparators(launch.runner) + QLatin1Char('"');
    for (const QString &argument : launch.arguments)
        commandLine += QLatin1Char(' ') + QuoteWindowsArgument(argument);
    // CreateProcessW may write into the command line: it gets a buffer of
    // the modifier's own, which lives as long as the process object.
    process.setCreateProcessArgumentsModifier([buffer = commandLine.toStdWString()](
                                                  QProcess::CreateProcessArguments *args) mutable {
        args->arguments = buffer.data();
        args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        args->startupInfo->wShowWindow = SW_SHOWMAXIMIZED;
    });
}

QString explainFailure(const QString &, const QString &, const Launch &, const QProcess &)
{
    return QString();
}

} // namespace mobrex::ProgramLaunch
