#include "clitest.h"
#include "inputfile.h"
#include "mapfile.h"
#include "mapfinder.h"
#include "outputfile.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#ifndef Q_OS_WIN
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace mobrex {
namespace {

using clitest::Folder;

TEST(InputFile, ReadsARegularFileUpToWhatIsAsked)
{
    Folder folder;
    const QString file = folder.write(QStringLiteral("Race1.Map"), QByteArray(2000, 'm'));
    const InputFile in = InputFile::read(file, 1060);
    ASSERT_TRUE(in) << in.errorString.toStdString();
    EXPECT_EQ(in.bytes, QByteArray(1060, 'm'));
    EXPECT_EQ(in.size, 2000);

#ifndef Q_OS_WIN
    // Through a link, too.
    ASSERT_TRUE(QFile::link(file, folder.path(QStringLiteral("Race2.Map"))));
    EXPECT_TRUE(InputFile::read(folder.path(QStringLiteral("Race2.Map"))));
#endif
}

TEST(InputFile, RefusesWhatIsNoRegularFileWithoutWaiting)
{
    Folder folder;
    const QString fifo = folder.fifo(QStringLiteral("Race3.Map"));
    const QString huge = folder.path(QStringLiteral("Race4.Map"));
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(InputFile::MaxSize + 1)); // sparse: nothing is written
    }
    struct Case
    {
        QString path;
        const char *error;
    };
    std::vector<Case> cases = {
        {folder.path(QStringLiteral("Race5.Map")), "Race5.Map: the file does not exist"},
        {folder.path(QString()), "this is a folder, not a file"},
        {clitest::EndlessDevice, "this is a device, not a file"},
        {huge, "Race4.Map: the file is 1048577 bytes long, too large for this program's input (at most 1048576 bytes)"},
        {QString(), "no file name was given"},
    };
    if (!fifo.isEmpty())
        cases.push_back({fifo, "Race3.Map: this is a named pipe, not a file"});
    QElapsedTimer timer;
    timer.start();
    for (const auto &c : cases) {
        const InputFile in = InputFile::read(c.path);
        EXPECT_FALSE(in) << c.path.toStdString();
        EXPECT_TRUE(in.errorString.contains(QLatin1String(c.error))) << in.errorString.toStdString();
        EXPECT_TRUE(in.bytes.isEmpty());
    }
    // A pipe that turns up where a listing saw a regular file is opened
    // without blocking and refused once open.
    if (!fifo.isEmpty()) {
        const InputFile swapped = InputFile::read(QFile::encodeName(fifo), fifo, 1060, true);
        EXPECT_TRUE(swapped.errorString.contains(QLatin1String("named pipe"))) << swapped.errorString.toStdString();
    }
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST(InputFile, UnreadableFileGivesTheSystemsReason)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "file permissions that keep the owner from reading exist on POSIX systems only";
#else
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    Folder folder;
    const QString file = folder.write(QStringLiteral("Race6.Map"), "x");
    QFile::setPermissions(file, QFileDevice::WriteOwner);
    EXPECT_EQ(InputFile::read(file).errorString, QDir::toNativeSeparators(file) + QStringLiteral(": the file cannot be read: Permission denied"));
#endif
}

TEST(FindMapFiles, TakesEveryRaceMapUnderAFolderInNameOrder)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "symbolic links need extra rights on Windows, and Qt makes shortcuts there instead";
#else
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
#endif
}

TEST(FindMapFiles, AFileStandsForItselfAndAnEmptyFolderIsAFault)
{
    Folder folder;
    const QString file = folder.write(QStringLiteral("level.bin"), "x");
    const std::vector<MapTarget> one = FindMapFiles(QFile::encodeName(file));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].displayName, file);
    EXPECT_TRUE(one[0].errorString.isEmpty());

    folder.write(QStringLiteral("empty/notes.txt"), "x");
    const std::vector<MapTarget> none = FindMapFiles(QFile::encodeName(folder.path(QStringLiteral("empty"))));
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].errorString, folder.path(QStringLiteral("empty")) + QStringLiteral(": the folder holds no race map file (Race*.Map)"));
}

TEST(OutputFile, GoesOnlyToAFileThatIsNoInput)
{
    Folder folder;
    const QString input = folder.write(QStringLiteral("Race1.Map"), "map");
    const QString fifo = folder.fifo(QStringLiteral("pipe.png"));
    const QByteArray in = QFile::encodeName(input);
    EXPECT_EQ(CheckOutputPath(QFile::encodeName(folder.path(QStringLiteral("new.png"))), {in}).errorString, QString());
    EXPECT_EQ(CheckOutputPath(QFile::encodeName(folder.write(QStringLiteral("old.png"), "png")), {in}).errorString, QString());
    struct Case
    {
        QString path;
        const char *error;
    };
    std::vector<Case> refused = {
        {input, "Race1.Map: this is the input file; the output goes to another file"},
        {folder.path(QString()), "this is a folder, not a file; the output goes only to a file"},
        {clitest::EndlessDevice, "this is a device, not a file"},
    };
    if (!fifo.isEmpty())
        refused.push_back({fifo, "pipe.png: this is a named pipe, not a file"});
#ifndef Q_OS_WIN
    ASSERT_TRUE(QFile::link(input, folder.path(QStringLiteral("link.Map"))));
    refused.push_back({folder.path(QStringLiteral("link.Map")), "link.Map: this is the input file"});
#endif
    for (const auto &c : refused) {
        const QString error = CheckOutputPath(QFile::encodeName(c.path), {in}).errorString;
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << error.toStdString();
    }
    EXPECT_EQ(Folder::contents(input), QByteArray("map"));
}

TEST(OutputFile, IsReplacedWholeOrNotAtAll)
{
    Folder folder;
    const QString file = folder.write(QStringLiteral("map.json"), "old");
    EXPECT_EQ(SaveFileBytes(file, "new"), QString());
    EXPECT_EQ(Folder::contents(file), QByteArray("new"));

    const QString error = SaveFileBytes(folder.path(QStringLiteral("missing/map.json")), "new");
    EXPECT_TRUE(error.startsWith(folder.path(QStringLiteral("missing/map.json")) + QStringLiteral(": the file cannot be written: ")))
        << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("missing"))));
}

// As the writing is now: an output named through a symbolic link is written
// where the link points, and the link stays; a hard-linked output gets a
// new file under the name given, and the other name keeps the old bytes.
TEST(OutputFile, WritesThroughASymbolicLinkAndSplitsAHardLink)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "symbolic links need extra rights on Windows, and Qt makes shortcuts there instead";
#else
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
#endif
}

TEST(OutputFile, AWriteThatFailsAtTheFlushLeavesTheOldFile)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "a limit on file sizes (RLIMIT_FSIZE) exists on POSIX systems only";
#else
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
#endif
}

} // namespace
} // namespace mobrex
