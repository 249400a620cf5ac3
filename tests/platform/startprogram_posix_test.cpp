#include "qtservices.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace mobrex {
namespace {

// Starting the game from Linux, through Wine when it is a Windows program;
// Windows has its own test (startgame_windows_test.cpp).

const QString kGame = QStringLiteral("vezzo.exe");
const QByteArray kWindowsProgram("MZ\x90\0\3\0\0\0\4\0", 10);

// QtServices::startProgram on real files: a game folder with a space in its
// name (no shell may split it) as the working directory, and PATH holding
// only a folder of fakes, so that a real Wine on this machine plays no part.
class StartProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        QDir dir(root.path());
        ASSERT_TRUE(dir.mkpath(QStringLiteral("my game")));
        ASSERT_TRUE(dir.mkpath(QStringLiteral("bin")));
        game = QFileInfo(dir.filePath(QStringLiteral("my game"))).canonicalFilePath();
        bin = QFileInfo(dir.filePath(QStringLiteral("bin"))).canonicalFilePath();
        exe = QDir(game).filePath(kGame);
        record = dir.filePath(QStringLiteral("record"));

        oldPath = qgetenv("PATH");
        oldDir = QDir::currentPath();
        qputenv("PATH", QFile::encodeName(bin));
        ASSERT_TRUE(QDir::setCurrent(game));
    }

    void TearDown() override
    {
        QDir::setCurrent(oldDir);
        qputenv("PATH", oldPath);
    }

    // A script that writes how it was started into the record: its own
    // path, its working folder and its arguments, one a line.
    QByteArray recorder() const
    {
        return "#!/bin/sh\n{ printf '%s\\n' \"$0\"; pwd -P; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; echo end; } > '"
            + QFile::encodeName(record) + "'\n";
    }

    static void write(const QString &path, const QByteArray &bytes, bool executable)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            permissions |= QFile::ExeOwner;
        ASSERT_TRUE(QFile::setPermissions(path, permissions));
    }

    // The record's lines once the started program has written them all;
    // empty when nothing came within a generous limit.
    QStringList waitForRecord() const
    {
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            QFile file(record);
            if (file.open(QIODevice::ReadOnly)) {
                const QString text = QString::fromLocal8Bit(file.readAll());
                if (text.endsWith(QLatin1String("end\n")))
                    return text.chopped(5).split(u'\n');
            }
            QThread::msleep(10);
        }
        return {};
    }

    QString fill(QString text) const
    {
        return text.replace(QLatin1String("{wine}"), QDir(bin).filePath(QStringLiteral("wine")))
            .replace(QLatin1String("{game}"), game)
            .replace(QLatin1String("{exe}"), exe);
    }

    QTemporaryDir root;
    QString game;
    QString bin;
    QString exe;
    QString record;
    QByteArray oldPath;
    QString oldDir;
};

struct StartCase
{
    const char *what;
    QByteArray content; // of vezzo.exe in the game folder; empty: a recorder
    bool executable;
    bool wine;            // a fake "wine" on PATH
    QStringList started;  // the record: program, working folder, arguments
    QStringList messages; // else the parts the error must hold
};

void PrintTo(const StartCase &c, std::ostream *os)
{
    *os << c.what;
}

class StartProgramCases : public StartProgramTest, public ::testing::WithParamInterface<StartCase>
{
};

TEST_P(StartProgramCases, StartsTheGameOrSaysWhyNot)
{
    const StartCase &c = GetParam();
    write(exe, c.content.isEmpty() ? recorder() : c.content, c.executable);
    if (c.wine)
        write(QDir(bin).filePath(QStringLiteral("wine")), recorder(), true);

    const QString error = QtServices().startProgram(kGame, {QStringLiteral("11")});

    if (c.started.isEmpty()) {
        for (const QString &part : c.messages)
            EXPECT_TRUE(error.contains(fill(part))) << error.toStdString() << "\nlacks: " << fill(part).toStdString();
        EXPECT_FALSE(QFile::exists(record));
        return;
    }
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    QStringList expected;
    for (const QString &line : c.started)
        expected << fill(line);
    EXPECT_EQ(waitForRecord(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartProgramCases,
    ::testing::Values(
        StartCase{"Windows program through Wine", kWindowsProgram, false, true, {"{wine}", "{game}", "{exe}", "11"}, {}},
        StartCase{"Windows program with its execute bit through Wine", kWindowsProgram, true, true,
                  {"{wine}", "{game}", "{exe}", "11"}, {}},
        StartCase{"native program directly", {}, true, true, {"{exe}", "{game}", "11"}, {}},
        StartCase{"Windows program without Wine", kWindowsProgram, false, false, {},
                  {"{exe} is a Windows program", "Wine is needed to start it from here"}},
        StartCase{"not executable", "#!/bin/sh\nexit 0\n", false, true, {},
                  {"\"vezzo.exe\" was found at {exe}", "not executable"}},
        StartCase{"not a program for this system", "this is no program\n", true, true, {},
                  {"\"vezzo.exe\" was found at {exe}", "not a program for this system"}}),
    [](const auto &info) { return std::to_string(info.index); });

TEST_F(StartProgramTest, NamesWhereItLookedWhenTheGameIsNowhere)
{
    const QString error = QtServices().startProgram(kGame, {QStringLiteral("11")});
    EXPECT_TRUE(error.contains(QStringLiteral("\"vezzo.exe\" was found neither in the game folder %1, nor beside the editor").arg(game)))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("nor on the PATH"))) << error.toStdString();
}

} // namespace
} // namespace mobrex
