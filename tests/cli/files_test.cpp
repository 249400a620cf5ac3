/*
 * Tests the command-line tool's file handling in a temporary Folder. InputFile::read loads at most
 * the requested number of bytes from a regular file. It refuses folders, devices, pipes, missing,
 * unnamed and oversized paths with a message that names the cause. FindMapFiles turns a path into
 * MapTarget entries, CheckOutputPath accepts only a plain file that is not one of the inputs, and
 * SaveFileBytes either replaces a file's contents or leaves the disk as it was. Link cases run
 * only where TestSystem can make symbolic links, and pipe cases only when Folder::fifo returns a
 * non-empty path.
 */
#include "clitest.h"
#include "inputfile.h"
#include "mapfile.h"
#include "mapfinder.h"
#include "outputfile.h"
#include "testsystem.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <vector>


namespace mobrex {
namespace {

using clitest::Folder;

TEST(InputFile, ReadsARegularFileUpToWhatIsAsked)
{
    Folder folder;
    // The file is 2000 bytes and 1060 are asked for, so bytes holds only the first 1060 while size
    // still reports the whole length.
    const QString file = folder.write(QStringLiteral("Race1.Map"), QByteArray(2000, 'm'));
    const InputFile in = InputFile::read(file, 1060);
    ASSERT_TRUE(in) << in.errorString.toStdString();
    EXPECT_EQ(in.bytes, QByteArray(1060, 'm'));
    EXPECT_EQ(in.size, 2000);

    if (TestSystem::makesSymbolicLinks()) {
        // Through a link, too.
        ASSERT_TRUE(QFile::link(file, folder.path(QStringLiteral("Race2.Map"))));
        // Called without a limit, and only success is checked: the link is followed to the regular
        // file instead of being refused as something else.
        EXPECT_TRUE(InputFile::read(folder.path(QStringLiteral("Race2.Map"))));
    }
}

TEST(InputFile, RefusesWhatIsNoRegularFileWithoutWaiting)
{
    Folder folder;
    const QString fifo = folder.fifo(QStringLiteral("Race3.Map"));
    const QString huge = folder.path(QStringLiteral("Race4.Map"));
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte past MaxSize; the expected message gives 1048577 for this file, which puts
        // MaxSize at 1048576.
        ASSERT_TRUE(f.resize(InputFile::MaxSize + 1)); // sparse: nothing is written
    }
    struct Case
    {
        QString path;
        const char *error;
    };
    // Each error text is matched as a substring, so a message may carry more around it, such as
    // the folder before the file name.
    std::vector<Case> cases = {
        {folder.path(QStringLiteral("Race5.Map")), "Race5.Map: the file does not exist"},
        {folder.path(QString()), "this is a folder, not a file"},
        {clitest::EndlessDevice, "this is a device, not a file"},
        {huge, "Race4.Map: the file is 1048577 bytes long, too large for this program's input (at most 1048576 bytes)"},
        {QString(), "no file name was given"},
    };
    if (!fifo.isEmpty())
        cases.push_back({fifo, "Race3.Map: this is a named pipe, not a file"});
    // The timer spans every refusal, so a read that blocked on the pipe or the device would push
    // the test past five seconds.
    QElapsedTimer timer;
    timer.start();
    for (const auto &c : cases) {
        const InputFile in = InputFile::read(c.path);
        EXPECT_FALSE(in) << c.path.toStdString();
        EXPECT_TRUE(in.errorString.contains(QLatin1String(c.error))) << in.errorString.toStdString();
        // A refused read must leave bytes empty, not partly filled.
        EXPECT_TRUE(in.bytes.isEmpty());
    }
    // A pipe that turns up where a listing saw a regular file is opened
    // without blocking and refused once open.
    if (!fifo.isEmpty()) {
        // The encoded name, display name, limit and true take the path where the entry was already
        // listed as a regular file; the pipe has no writer, so an ordinary blocking open would
        // hang here.
        const InputFile swapped = InputFile::read(QFile::encodeName(fifo), fifo, 1060, true);
        EXPECT_TRUE(swapped.errorString.contains(QLatin1String("named pipe"))) << swapped.errorString.toStdString();
    }
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST(FindMapFiles, AFileStandsForItselfAndAnEmptyFolderIsAFault)
{
    Folder folder;
    const QString file = folder.write(QStringLiteral("level.bin"), "x");
    // Any plain file stands for itself whatever its name, giving one target whose displayName is
    // the path and whose errorString is empty.
    const std::vector<MapTarget> one = FindMapFiles(QFile::encodeName(file));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].displayName, file);
    EXPECT_TRUE(one[0].errorString.isEmpty());

    // Writing notes.txt creates the subfolder, which then holds a file but no race map.
    folder.write(QStringLiteral("empty/notes.txt"), "x");
    // A folder without maps yields one target that carries the error, not an empty list.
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
    // An empty errorString means the path is accepted, both for a file not yet made and for an
    // existing plain file.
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
    // A link to the input is refused as the input, so the check compares where paths lead, not
    // their text.
    if (TestSystem::makesSymbolicLinks()) {
        ASSERT_TRUE(QFile::link(input, folder.path(QStringLiteral("link.Map"))));
        refused.push_back({folder.path(QStringLiteral("link.Map")), "link.Map: this is the input file"});
    }
    for (const auto &c : refused) {
        const QString error = CheckOutputPath(QFile::encodeName(c.path), {in}).errorString;
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << error.toStdString();
    }
    // No check, accepted or refused, may change the input's contents.
    EXPECT_EQ(Folder::contents(input), QByteArray("map"));
}

TEST(OutputFile, IsReplacedWholeOrNotAtAll)
{
    Folder folder;
    const QString file = folder.write(QStringLiteral("map.json"), "old");
    EXPECT_EQ(SaveFileBytes(file, "new"), QString());
    EXPECT_EQ(Folder::contents(file), QByteArray("new"));

    // The parent folder does not exist, so the save fails, and its message starts with the path
    // and a fixed phrase before the system's reason.
    const QString error = SaveFileBytes(folder.path(QStringLiteral("missing/map.json")), "new");
    EXPECT_TRUE(error.startsWith(folder.path(QStringLiteral("missing/map.json")) + QStringLiteral(": the file cannot be written: ")))
        << error.toStdString();
    // A failed save must not create the missing folder on its way.
    EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("missing"))));
}

} // namespace
} // namespace mobrex
