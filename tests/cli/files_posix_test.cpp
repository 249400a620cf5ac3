// Input and output files where POSIX systems alone can set the scene: an
// owner who may not read, symbolic and hard links, a limit on file sizes.
#include "clitest.h"
#include "inputfile.h"
#include "mapfinder.h"
#include "outputfile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mobrex {
namespace {

using clitest::Folder;

TEST(InputFile, UnreadableFileGivesTheSystemsReason)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    Folder folder;
    const QString file = folder.write(QStringLiteral("Race6.Map"), "x");
    QFile::setPermissions(file, QFileDevice::WriteOwner);
    EXPECT_EQ(InputFile::read(file).errorString, QDir::toNativeSeparators(file) + QStringLiteral(": the file cannot be read: Permission denied"));
}

TEST(FindMapFiles, TakesEveryRaceMapUnderAFolderInNameOrder)
{
    Folder folder;
    for (const char *name : {"b/Race2.Map", "b/race10.MAP", "a/RACE1.map", "Race.Map", "a/deep/er/Race7.Map", "Race3.Map.bak",
                             "notes.txt", "MyRace4.Map", "Race5.Mapx", "elsewhere/Race8.Map"})
        folder.write(QString::fromLatin1(name), "x");
    // A link to a file counts, a link to a folder is not followed (it could
    // lead round in a loop), a dangling link is listed so that it is reported.
    ASSERT_TRUE(QDir().mkpath(folder.path(QStringLiteral("tree"))));
    ASSERT_TRUE(QFile::link(folder.path(QStringLiteral("elsewhere/Race8.Map")), folder.path(QStringLiteral("tree/Race8.Map"))));
    ASSERT_TRUE(QFile::link(folder.path(QStringLiteral("tree")), folder.path(QStringLiteral("tree/Race11.Map"))));
    ASSERT_TRUE(QFile::link(folder.path(QStringLiteral("gone")), folder.path(QStringLiteral("tree/Race9.Map"))));

    const QString root = folder.path(QString());
    QStringList names;
    for (const MapTarget &t : FindMapFiles(QFile::encodeName(root))) {
        EXPECT_TRUE(t.errorString.isEmpty()) << t.errorString.toStdString();
        names << t.displayName.mid(root.size() + 1);
    }
    EXPECT_EQ(names, (QStringList{"Race.Map", "a/RACE1.map", "a/deep/er/Race7.Map", "b/Race2.Map", "b/race10.MAP",
                                  "elsewhere/Race8.Map", "tree/Race8.Map", "tree/Race9.Map"}));
}

// As the writing is now: an output named through a symbolic link is written
// where the link points, and the link stays; a hard-linked output gets a
// new file under the name given, and the other name keeps the old bytes.
TEST(OutputFile, WritesThroughASymbolicLinkAndSplitsAHardLink)
{
    Folder folder;
    const QString map = folder.write(QStringLiteral("Race1.Map"), clitest::validMap(3).data);
    const QString target = folder.write(QStringLiteral("real/Race1.json"), "old");
    const QString symlink = folder.path(QStringLiteral("Race1.json"));
    ASSERT_TRUE(QFile::link(target, symlink));
    EXPECT_EQ(clitest::runHere({QStringLiteral("to-json"), map, QStringLiteral("-o"), symlink}).status, 0);
    EXPECT_EQ(QFileInfo(symlink).symLinkTarget(), target);
    EXPECT_TRUE(Folder::contents(target).startsWith("{\n  \"format\": 1,"));

    const QString first = folder.write(QStringLiteral("Race2.json"), "old");
    const QString second = folder.path(QStringLiteral("copy.json"));
    ASSERT_EQ(::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()), 0);
    EXPECT_EQ(clitest::runHere({QStringLiteral("to-json"), map, QStringLiteral("-o"), first}).status, 0);
    EXPECT_TRUE(Folder::contents(first).startsWith("{\n  \"format\": 1,"));
    EXPECT_EQ(Folder::contents(second), QByteArray("old"));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(first).constData(), &st), 0);
    EXPECT_EQ(st.st_nlink, 1u);
}

TEST(OutputFile, AWriteThatFailsAtTheFlushLeavesTheOldFile)
{
    // A limit on the size of files written stands in for a full disk: the
    // buffered bytes fail only when they are flushed.
    Folder folder;
    const QString file = folder.write(QStringLiteral("map.png"), "old");
    struct rlimit before;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString error = SaveFileBytes(file, QByteArray(5000, 'p'));
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(error.startsWith(file + QStringLiteral(": the file cannot be written"))) << error.toStdString();
    EXPECT_EQ(Folder::contents(file), QByteArray("old"));
    EXPECT_EQ(QDir(folder.path(QString())).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("map.png")});
}

} // namespace
} // namespace mobrex
