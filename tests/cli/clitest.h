#pragma once

#include "console.h"
#include "mapbytes.h"
#include "mapfile.h"
#include "mobrexmap.h"
#include "testsystem.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <ostream>


// Texts in test failures as text, not as bytes.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace mobrex::clitest {

// A device that never ends, under a name the system always has.
inline const QString EndlessDevice = TestSystem::endlessDevice();

// What one run of the program gave.
struct Run
{
    int status = -1;
    QString out;
    QString err;
};

// Runs mobrex-map in this process, its report and messages caught; the
// words are given as the system gives them.
inline Run runHere(const QList<QByteArray> &arguments, bool errIsTerminal = false)
{
    Run run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    Console console{out, err, false, errIsTerminal};
    run.status = RunMobrexMap(arguments, console);
    out.flush();
    err.flush();
    return run;
}

// The same with the words as Qt file names, in UTF-8.
inline Run runHere(const QStringList &arguments, bool errIsTerminal = false)
{
    QList<QByteArray> words;
    for (const QString &word : arguments)
        words << word.toUtf8();
    return runHere(words, errIsTerminal);
}

// Runs the program itself, with env added to its environment (a value of
// "" takes the variable away).
inline Run runProgram(const QStringList &arguments, const QStringList &env = {}, const QString &workingDir = {},
                      const QString &program = QStringLiteral(MOBREX_MAP_PROGRAM))
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &e : env) {
        const QString name = e.section(QLatin1Char('='), 0, 0);
        const QString value = e.section(QLatin1Char('='), 1);
        if (value.isEmpty())
            environment.remove(name);
        else
            environment.insert(name, value);
    }
    process.setProcessEnvironment(environment);
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.start(program, arguments);
    Run run;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Runs a shell script with the program's path in $MOBREX_MAP, for words
// that a QProcess cannot pass: it encodes every argument from a QString,
// and a file name that is not valid UTF-8 is no QString.
inline Run runShell(const QString &script, const QString &workingDir)
{
    return runProgram({QStringLiteral("-c"), script}, {QStringLiteral("MOBREX_MAP=" MOBREX_MAP_PROGRAM)}, workingDir,
                      QStringLiteral("/bin/sh"));
}

inline QString samplePath(const QString &name)
{
    return QStringLiteral(MOBREX_SAMPLE_DIR "/") + name;
}

// A map of n flags on the cells (j % 15 + 1, j / 15), every value inside
// what the editor accepts.
inline MapBytes validMap(int flags = 3)
{
    MapBytes b(548 + 8 * flags);
    b.f32(0, 7).i16(4, 3).i16(6, 1).i16(8, 1).i16(10, 128).i16(12, 255).i16(14, 60).f32(16, 9);
    b.i16(20, 1).i16(22, 2).i16(24, 10).i16(26, 11);
    b.i16(548, 180).f32(550, 270).i16(554, int16_t(flags - 1));
    for (int j = 0; j < flags; ++j)
        b.flag(j, j % 15 + 1, j / 15);
    return b;
}

// A temporary folder with files put in it.
class Folder
{
public:
    // With the system's separators, as the program shows names.
    QString path(const QString &name) const { return QDir::toNativeSeparators(m_dir.filePath(name)); }

    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString file = path(name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return file;
    }

    // A named pipe; empty where the system has none in its folders.
    QString fifo(const QString &name) const
    {
        const QString file = path(name);
        return TestSystem::makeNamedPipe(file) ? file : QString();
    }

    static QByteArray contents(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }


private:
    QTemporaryDir m_dir;
};

} // namespace mobrex::clitest
