// Saving and opening when the disk or the file system works against the
// editor: a full disk (a file size limit stands in for it), a folder that
// takes no new file, and names that lead to something other than a file.
// Each case runs in a child process, so that its limit, its user or a hang
// stays there. Windows has its own cases in diskfaults_windows_test.cpp.

#include "mapfile.h"
#include "samplemap.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <ostream>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace mobrex;

namespace {

// What a child process said: its text, or (finished false) how it ended
// without saying it. A child that cannot set up its case says skipped.
struct ChildReport
{
    bool finished = false;
    bool skipped = false;
    QString text;
};

// Runs body in a forked child and brings back what it returns. A child that
// hangs is ended after timeoutSeconds, so a test fails instead of waiting.
ChildReport runInChild(const std::function<ChildReport()> &body, unsigned timeoutSeconds = 10)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {false, false, QStringLiteral("pipe: %1").arg(QString::fromLocal8Bit(std::strerror(errno)))};
    const pid_t pid = ::fork();
    if (pid < 0)
        return {false, false, QStringLiteral("fork: %1").arg(QString::fromLocal8Bit(std::strerror(errno)))};
    if (pid == 0) {
        ::close(fds[0]);
        ::alarm(timeoutSeconds);
        const ChildReport report = body();
        const QByteArray out = (report.skipped ? "S" : "R") + report.text.toUtf8();
        qsizetype done = 0;
        while (done < out.size()) {
            const ssize_t n = ::write(fds[1], out.constData() + done, size_t(out.size() - done));
            if (n <= 0)
                ::_exit(2);
            done += n;
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray in;
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        in.append(buffer, n);
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status))
        return {false, false, QStringLiteral("the child was ended by signal %1").arg(WTERMSIG(status))};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || in.isEmpty())
        return {false, false, QStringLiteral("the child failed to report")};
    return {true, in.startsWith('S'), QString::fromUtf8(in.mid(1))};
}

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Makes every file written past limit bytes fail with EFBIG, as a full disk
// fails with ENOSPC, instead of ending the process.
void limitFileSize(rlim_t limit)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit lim{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &lim);
}

class DiskFaults : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("maps")));
    }
    void TearDown() override
    {
        // The tests may take write permission away; give it back so the
        // folder can be removed.
        ::chmod(QFile::encodeName(folder()).constData(), 0755);
    }

    QString folder() const { return dir.filePath(QStringLiteral("maps")); }
    QString path(const QString &name) const { return folder() + QLatin1Char('/') + name; }
    QStringList entries() const
    {
        return QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    QTemporaryDir dir;
};

// ---- A full disk ------------------------------------------------------------

struct FullDiskCase
{
    const char *name;
    bool overAnOldMap;
    friend void PrintTo(const FullDiskCase &c, std::ostream *os) { *os << c.name; }
};

class SaveOntoAFullDisk : public DiskFaults, public ::testing::WithParamInterface<FullDiskCase> {};

TEST_P(SaveOntoAFullDisk, SaysWhyAndLeavesTheFolderAsItWas)
{
    const QString file = path(QStringLiteral("Race1.Map"));
    const QByteArray old = EncodeMapFile(SampleMap(2));
    if (GetParam().overAnOldMap)
        writeFile(file, old);
    const QStringList before = entries();
    const MapFile map = SampleMap(64);
    ASSERT_GT(EncodeMapFile(map).size(), 1000);

    const ChildReport child = runInChild([&] {
        limitFileSize(1000);
        return ChildReport{true, false, SaveMapFile(file, map)};
    });
    ASSERT_TRUE(child.finished) << child.text.toStdString();

    EXPECT_TRUE(child.text.startsWith(QDir::toNativeSeparators(file) + QStringLiteral(": "))) << child.text.toStdString();
    EXPECT_TRUE(child.text.contains(systemError(EFBIG))) << child.text.toStdString();
    EXPECT_EQ(entries(), before);
    if (GetParam().overAnOldMap) {
        EXPECT_EQ(fileContents(file), old);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveOntoAFullDisk,
    ::testing::Values(FullDiskCase{"OverAnExistingMap", true}, FullDiskCase{"ANewMap", false}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- A folder that takes no new file ----------------------------------------

// What the file holds after the save.
enum class Afterwards { NewMap, OldBytes, NoFile, Damaged };

struct ReadOnlyFolderCase
{
    const char *name;
    int oldSize;          // 0: no file there
    mode_t fileMode;
    rlim_t sizeLimit;     // RLIM_INFINITY: none
    const char *errorHas; // empty: the save succeeds
    Afterwards afterwards;
    friend void PrintTo(const ReadOnlyFolderCase &c, std::ostream *os) { *os << c.name; }
};

class SaveIntoAReadOnlyFolder : public DiskFaults, public ::testing::WithParamInterface<ReadOnlyFolderCase> {};

// The old file: a two-flag map, padded to the case's size.
QByteArray oldFile(int size)
{
    QByteArray bytes = EncodeMapFile(SampleMap(2));
    if (size > bytes.size())
        bytes.append(QByteArray(size - bytes.size(), 'p'));
    return bytes;
}

TEST_P(SaveIntoAReadOnlyFolder, WritesAWritableMapInPlace)
{
    const ReadOnlyFolderCase &c = GetParam();
    const QString file = path(QStringLiteral("Race1.Map"));
    const QByteArray old = oldFile(c.oldSize);
    if (c.oldSize > 0) {
        writeFile(file, old);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), c.fileMode), 0);
    }
    const QStringList before = entries();
    // The child may run as another user, who must reach the folder.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0555), 0);
    const MapFile map = SampleMap(64);

    const ChildReport child = runInChild([&] {
        // Root may create files anywhere: drop to an ordinary user.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            return ChildReport{true, true, QStringLiteral("cannot drop from root to user 65534: %1").arg(systemError(errno))};
        const QByteArray where = QFile::encodeName(folder());
        if (::access(where.constData(), X_OK) != 0)
            return ChildReport{true, true, QStringLiteral("user %1 cannot reach %2").arg(::getuid()).arg(folder())};
        if (::access(where.constData(), W_OK) == 0)
            return ChildReport{true, true, QStringLiteral("user %1 may create files in a folder of mode 555").arg(::getuid())};
        if (c.sizeLimit != RLIM_INFINITY)
            limitFileSize(c.sizeLimit);
        return ChildReport{true, false, SaveMapFile(file, map)};
    });
    ASSERT_TRUE(child.finished) << child.text.toStdString();
    if (child.skipped)
        GTEST_SKIP() << child.text.toStdString();

    if (*c.errorHas == '\0') {
        EXPECT_EQ(child.text.toStdString(), "");
    } else {
        EXPECT_TRUE(child.text.startsWith(QDir::toNativeSeparators(file) + QStringLiteral(": "))) << child.text.toStdString();
        EXPECT_TRUE(child.text.contains(QLatin1String(c.errorHas))) << child.text.toStdString();
    }
    EXPECT_EQ(entries(), before);
    switch (c.afterwards) {
    case Afterwards::NewMap:
        EXPECT_EQ(fileContents(file), EncodeMapFile(map));
        break;
    case Afterwards::OldBytes:
        EXPECT_EQ(fileContents(file), old);
        break;
    case Afterwards::NoFile:
        EXPECT_FALSE(QFileInfo::exists(file));
        break;
    case Afterwards::Damaged:
        EXPECT_NE(fileContents(file), old);
        break;
    }
}

// The new map is 1060 bytes; a limit of 1000 stops its write. An old file of
// 1200 bytes cannot be written back under that limit either.
INSTANTIATE_TEST_SUITE_P(Cases, SaveIntoAReadOnlyFolder,
    ::testing::Values(
        ReadOnlyFolderCase{"AWritableMapIsSaved", 564, 0666, RLIM_INFINITY, "", Afterwards::NewMap},
        ReadOnlyFolderCase{"ALongerOneIsCutToTheMap", 1200, 0666, RLIM_INFINITY, "", Afterwards::NewMap},
        ReadOnlyFolderCase{"AFailedWriteWritesTheOldBytesBack", 564, 0666, 1000, "written back", Afterwards::OldBytes},
        ReadOnlyFolderCase{"WhenThatFailsTooTheFileIsDamaged", 1200, 0666, 1000, "damaged", Afterwards::Damaged},
        ReadOnlyFolderCase{"ANewFileCannotBeMade", 0, 0, RLIM_INFINITY, "Permission denied", Afterwards::NoFile},
        ReadOnlyFolderCase{"AReadOnlyFileStays", 564, 0444, RLIM_INFINITY, "not writable", Afterwards::OldBytes},
        // Its old bytes would not be kept in memory to write back.
        ReadOnlyFolderCase{"AFileTooLargeToKeepStays", int(MaxInPlaceSize) + 1, 0666, RLIM_INFINITY,
                           "too large to be kept for writing back (at most 16777216 bytes)", Afterwards::OldBytes}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Names that lead to something other than a file ---------------------------

struct NotAFileCase
{
    const char *name;
    // Makes the thing to open in folder and returns its name.
    QString (*make)(const QString &folder);
    const char *errorIs; // after "<name>: "; empty: it opens
    friend void PrintTo(const NotAFileCase &c, std::ostream *os) { *os << c.name; }
};

class OpenSomethingElse : public DiskFaults, public ::testing::WithParamInterface<NotAFileCase> {};

TEST_P(OpenSomethingElse, OpensOnlyRegularFilesAndNeverWaits)
{
    const QString target = GetParam().make(folder());
    ASSERT_FALSE(target.isEmpty());

    const ChildReport child = runInChild([&] { return ChildReport{true, false, LoadMapFile(target).errorString}; }, 5);
    ASSERT_TRUE(child.finished) << child.text.toStdString();

    const QString expected =
        *GetParam().errorIs ? QDir::toNativeSeparators(target) + QStringLiteral(": ") + QLatin1String(GetParam().errorIs) : QString();
    EXPECT_EQ(child.text.toStdString(), expected.toStdString());
}

QString makePipe(const QString &folder, const QString &name)
{
    const QString file = folder + QLatin1Char('/') + name;
    return ::mkfifo(QFile::encodeName(file).constData(), 0666) == 0 ? file : QString();
}

QString makeLink(const QString &folder, const QString &target, const QString &name)
{
    const QString link = folder + QLatin1Char('/') + name;
    return QFile::link(target, link) ? link : QString();
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenSomethingElse,
    ::testing::Values(
        NotAFileCase{"ANamedPipe", [](const QString &folder) { return makePipe(folder, QStringLiteral("Race30.Map")); },
                     "this is a named pipe, not a race map file"},
        NotAFileCase{"ALinkToANamedPipe",
                     [](const QString &folder) {
                         return makeLink(folder, makePipe(folder, QStringLiteral("pipe")), QStringLiteral("Race31.Map"));
                     },
                     "this is a named pipe, not a race map file"},
        NotAFileCase{"ADevice", [](const QString &) { return QStringLiteral("/dev/null"); },
                     "this is a device, not a race map file"},
        NotAFileCase{"ALinkToAMap",
                     [](const QString &folder) {
                         const QString map = folder + QStringLiteral("/Race2.Map");
                         writeFile(map, EncodeMapFile(SampleMap(2)));
                         return makeLink(folder, map, QStringLiteral("Race32.Map"));
                     },
                     ""}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
