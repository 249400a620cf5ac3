#include "qtservices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mobrex {
namespace {

#ifdef Q_OS_WIN
const QString kProgram = QStringLiteral("mobrex-test-racer-4f1c.exe");
#else
const QString kProgram = QStringLiteral("mobrex-test-racer-4f1c");
#endif

// What a file named like the program is.
enum class Kind { None, Script, NotExecutable, WindowsProgram };

// Writes a file of that kind into dir; returns its absolute path, or an
// empty text for None.
QString Place(const QString &dir, Kind kind)
{
    if (kind == Kind::None)
        return QString();
    const QString path = QDir(dir).filePath(kProgram);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kind == Kind::WindowsProgram ? QByteArray("MZ\x90\0\3\0\0\0", 8) : QByteArray("#!/bin/sh\n"));
    file.close();
    // A Windows program copied from its installation keeps no execute bit.
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (kind == Kind::Script)
        permissions |= QFile::ExeOwner;
    EXPECT_TRUE(QFile::setPermissions(path, permissions));
    return QFileInfo(path).absoluteFilePath();
}

struct LocateCase
{
    const char *what;
    Kind inGameFolder;
    Kind besideEditor;
    int expected; // 0 nothing, 1 the game folder's file, 2 the editor folder's
};

void PrintTo(const LocateCase &c, std::ostream *os)
{
    *os << c.what;
}

class ProgramFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(appDir.isValid());
        ASSERT_TRUE(workDir.isValid());
    }

    QTemporaryDir appDir;
    QTemporaryDir workDir;
};

class LocateProgramTest : public ProgramFolders, public ::testing::WithParamInterface<LocateCase>
{
};

TEST_P(LocateProgramTest, PrefersWhatCanBeStartedInTheGameFolderThenBesideTheEditor)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows has no execute permission to tell programs apart by";
#endif
    const LocateCase &c = GetParam();
    const QString inWork = Place(workDir.path(), c.inGameFolder);
    const QString inApp = Place(appDir.path(), c.besideEditor);
    const QString expected[] = {QString(), inWork, inApp};
    EXPECT_EQ(LocateProgram(kProgram, appDir.path(), workDir.path()), expected[c.expected]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocateProgramTest,
    ::testing::Values(LocateCase{"game folder first", Kind::Script, Kind::Script, 1},
                      LocateCase{"then beside the editor", Kind::None, Kind::Script, 2},
                      LocateCase{"a file that cannot run gives way", Kind::NotExecutable, Kind::Script, 2},
                      LocateCase{"a Windows program runs without its execute bit", Kind::WindowsProgram, Kind::Script, 1},
                      LocateCase{"a file that cannot run is still found", Kind::None, Kind::NotExecutable, 2},
                      LocateCase{"the first of two that cannot run", Kind::NotExecutable, Kind::NotExecutable, 1},
                      LocateCase{"nothing anywhere", Kind::None, Kind::None, 0}),
    [](const auto &info) { return std::to_string(info.index); });

TEST_F(ProgramFolders, AFolderIsNoProgramAndAnEmptyFolderNameIsSkipped)
{
    ASSERT_TRUE(QDir(appDir.path()).mkdir(kProgram));
    EXPECT_TRUE(LocateProgram(kProgram, appDir.path(), workDir.path()).isEmpty());
    const QString inWork = Place(workDir.path(), Kind::Script);
    EXPECT_EQ(LocateProgram(kProgram, QString(), workDir.path()), inWork);
}

TEST_F(ProgramFolders, ThenOnThePathBeforeAFileThatCannotRun)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows has no execute permission to tell programs apart by";
#endif
    QTemporaryDir pathDir;
    ASSERT_TRUE(pathDir.isValid());
    const QString onPath = Place(pathDir.path(), Kind::Script);
    Place(workDir.path(), Kind::NotExecutable);
    const QByteArray before = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(pathDir.path()));
    const QString found = LocateProgram(kProgram, appDir.path(), workDir.path());
    qputenv("PATH", before);
    EXPECT_EQ(found, onPath);
}

TEST(IsWindowsProgram, LooksAtTheFirstTwoBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&dir](const char *name, const QByteArray &bytes) {
        const QString path = QDir(dir.path()).filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    };
    EXPECT_TRUE(IsWindowsProgram(write("exe", "MZ\x90")));
    EXPECT_TRUE(IsWindowsProgram(write("two", "MZ")));
    EXPECT_FALSE(IsWindowsProgram(write("elf", "\x7f" "ELF")));
    EXPECT_FALSE(IsWindowsProgram(write("lower", "mz")));
    EXPECT_FALSE(IsWindowsProgram(write("one", "M")));
    EXPECT_FALSE(IsWindowsProgram(QDir(dir.path()).filePath(QStringLiteral("missing"))));
}

// The game gets each argument back whole from its command line, however
// the C runtime splits it.
TEST(QuoteWindowsArgument, QuotesOnlyWhereTheSplittingNeedsIt)
{
    const struct
    {
        const char *argument;
        const char *quoted;
    } cases[] = {
        {"4", "4"},
        {"-1", "-1"},
        {"", "\"\""},
        {"a b", "\"a b\""},
        {"a\tb", "\"a\tb\""},
        {"a\\b", "a\\b"},
        {"a\"b", "\"a\\\"b\""},
        {"a\\\"b", "\"a\\\\\\\"b\""},
        {"a b\\", "\"a b\\\\\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QuoteWindowsArgument(QString::fromUtf8(c.argument)).toStdString(), c.quoted) << c.argument;
}

} // namespace
} // namespace mobrex
