#pragma once

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace mobrex {

// How a found program is started where the systems differ: which files can
// be started, what runs them, how the window comes up and why a start
// failed. One implementation per system (programlaunch_posix.cpp,
// programlaunch_windows.cpp); QtServices::startProgram is the same above it.
namespace ProgramLaunch {

// Whether the file can be started as it is.
bool canStart(const QFileInfo &file);

// What runs the program at path with the arguments: the program itself, or
// a runner before it (Wine for a Windows program outside Windows). refusal
// says why it cannot be started at all; program is the name asked for.
struct Launch
{
    QString runner;
    QStringList arguments;
    QString refusal;
};
Launch prepare(const QString &program, const QString &path, const QStringList &arguments);

// Sets up the process before it starts (on Windows: maximised, with the
// command line as the C runtime splits it).
void setUp(QProcess &process, const Launch &launch);

// The system's own explanation of a failed start, or empty when the
// generic one serves.
QString explainFailure(const QString &program, const QString &path, const Launch &launch, const QProcess &process);

} // namespace ProgramLaunch

} // namespace mobrex
