// The editor's command line, run as a process: --help and --version answer
// and exit without a window and without a display.

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

struct EditorRun
{
    // Set from the exit code only when the process ended normally; a crash or a run that never
    // finished leaves -1, which no test expects.
    int status = -1;
    QString out;
    QString err;
};

// Starts the editor binary named by MOBREX_EDITOR with the given arguments, waits up to 20 seconds
// and returns its status and both streams decoded as UTF-8.
EditorRun runEditor(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No display of any kind: an attempt to open a window would abort.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(MOBREX_EDITOR), arguments);
    // EXPECT rather than ASSERT: gtest's ASSERT macros return from the function, which only works
    // in one that returns void.
    EXPECT_TRUE(process.waitForFinished(20000));
    // A crashed process gets -1 whatever exit code it reports.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(CommandLine, HelpAndVersionNeedNoDisplay)
{
    const EditorRun help = runEditor({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("[MAP]"))) << help.out.toStdString();

    const EditorRun version = runEditor({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0) << version.err.toStdString();
    EXPECT_TRUE(version.out.startsWith(QStringLiteral("mobrex "))) << version.out.toStdString();
}

TEST(CommandLine, HelpAllListsQtsOptionsAndTheUsageNamesTheProgram)
{
    const EditorRun all = runEditor({QStringLiteral("--help-all")});
    EXPECT_EQ(all.status, 0) << all.err.toStdString();
    EXPECT_TRUE(all.out.contains(QStringLiteral("[MAP]"))) << all.out.toStdString();
    EXPECT_TRUE(all.out.contains(QStringLiteral("-platform"))) << all.out.toStdString();
    // The usage line starts with the path the editor was launched by, in the platform's
    // separators.
    EXPECT_TRUE(all.out.startsWith(QStringLiteral("Usage: ") + QDir::toNativeSeparators(QStringLiteral(MOBREX_EDITOR)))) << all.out.toStdString();

    const EditorRun help = runEditor({QStringLiteral("--help")});
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: ") + QDir::toNativeSeparators(QStringLiteral(MOBREX_EDITOR)))) << help.out.toStdString();
    // Only --help-all adds Qt's own options such as -platform; --help leaves them out.
    EXPECT_FALSE(help.out.contains(QStringLiteral("-platform")));
}

TEST(CommandLine, AnUnknownOptionOrTwoMapsAreRefused)
{
    // An unknown option and a second map are both refused the same way: exit status 2 and a
    // message on standard error.
    for (const QStringList &args : {QStringList{"--frobnicate"}, QStringList{"Race1.Map", "Race2.Map"}}) {
        const EditorRun run = runEditor(args);
        EXPECT_EQ(run.status, 2) << args.join(' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty());
    }
}

} // namespace
