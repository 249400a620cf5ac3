/*
 * Checks LocateProgram's handling of folders and empty folder names, IsWindowsProgram's test on a
 * file's first bytes, and QuoteWindowsArgument's quoting for the Windows command-line split.
 */
#include "programfolders.h"
#include "qtservices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mobrex {
namespace {

TEST_F(ProgramFolders, AFolderIsNoProgramAndAnEmptyFolderNameIsSkipped)
{
    // A directory carrying the program's name must not count as the program.
    ASSERT_TRUE(QDir(appDir.path()).mkdir(kProgram));
    EXPECT_TRUE(LocateProgram(kProgram, appDir.path(), workDir.path()).isEmpty());
    const QString inWork = Place(workDir.path(), Kind::Script);
    // An empty editor folder name is passed over and the game folder's file is still found.
    EXPECT_EQ(LocateProgram(kProgram, QString(), workDir.path()), inWork);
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
    // Only an exact uppercase "MZ" at the start counts; a single byte or a missing file gives
    // false.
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
    // Backslashes stay single unless they come before a quote or end a quoted argument: in a\"b
    // the one backslash becomes two, plus one more for the escaped quote, giving three; an empty
    // argument becomes "" so that it is not lost.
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
