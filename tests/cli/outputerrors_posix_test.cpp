// What mobrex-map writes to its standard output must arrive: a full disk
// behind a redirection is a failure that names standard output, for every
// command. Tried with the redirections of a POSIX shell.

#include "clitest.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mobrex {
namespace {

using clitest::Folder;
using clitest::runHere;
using clitest::validMap;

struct OutputCase
{
    const char *words; // after the program's name; MAP, JSON and OUT stand for files
    int status;        // when the output arrives
    bool writesReport; // to standard output
};

const OutputCase Commands[] = {
    {"info MAP", 0, true},
    {"check MAP", 0, true},
    {"check --json MAP", 0, true},
    {"to-json MAP", 0, true},
    {"from-json JSON -o OUT", 0, false},
    {"render MAP -o OUT", 0, false},
    {"--help", 0, true},
    {"--version", 0, true},
    {"help check", 0, true},
};

class OutputErrorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        map = folder.write(QStringLiteral("Race1.Map"), validMap(3).data);
        json = folder.write(QStringLiteral("Race1.json"), runHere({QStringLiteral("to-json"), map}).out.toUtf8());
    }

    // The command's words in a shell line, its output redirected to target.
    QString script(const OutputCase &c, const QString &target) const
    {
        QString words = QString::fromLatin1(c.words);
        words.replace(QStringLiteral("MAP"), map).replace(QStringLiteral("JSON"), json);
        words.replace(QStringLiteral("OUT"), folder.path(QStringLiteral("out.file")));
        return QStringLiteral("\"$MOBREX_MAP\" %1 > '%2'").arg(words, target);
    }

    void expectFailureOrNot(const OutputCase &c, const clitest::Run &run)
    {
        if (c.writesReport) {
            EXPECT_EQ(run.status, 2);
            EXPECT_TRUE(run.err.contains(QStringLiteral("mobrex-map: standard output: cannot be written: No space left on device")))
                << run.err.toStdString();
        } else {
            EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        }
    }

    Folder folder;
    QString map;
    QString json;
};

TEST_F(OutputErrorsTest, AFullDeviceOnStandardOutputIsAFailureForEveryCommand)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    for (const OutputCase &c : Commands) {
        SCOPED_TRACE(c.words);
        expectFailureOrNot(c, clitest::runShell(script(c, QStringLiteral("/dev/full")), folder.path(QString())));
        // And the same words into a file are fine.
        const clitest::Run fine = clitest::runShell(script(c, folder.path(QStringLiteral("report.txt"))), folder.path(QString()));
        EXPECT_EQ(fine.status, c.status) << fine.err.toStdString();
    }
}

// A real full file system: a small tmpfs, filled before each command.
TEST_F(OutputErrorsTest, AFullFileSystemOnStandardOutputIsAFailureForEveryCommand)
{
    const QString mount = folder.path(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(mount));
    QProcess mounting;
    mounting.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), QStringLiteral("size=64k"),
                                             QStringLiteral("tmpfs"), mount});
    if (!mounting.waitForFinished(10000) || mounting.exitStatus() != QProcess::NormalExit || mounting.exitCode() != 0)
        GTEST_SKIP() << "a tmpfs cannot be mounted here (it takes root, outside a container that forbids it): "
                     << mounting.readAllStandardError().trimmed().toStdString();
    struct Unmount
    {
        QString path;
        ~Unmount() { QProcess::execute(QStringLiteral("umount"), {path}); }
    } unmount{mount};
    // Filled to the last block.
    QFile filler(QDir(mount).filePath(QStringLiteral("filler")));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    while (filler.write(QByteArray(4096, 'x')) == 4096) {
    }
    filler.close();
    for (const OutputCase &c : Commands) {
        SCOPED_TRACE(c.words);
        const QString target = QDir(mount).filePath(QStringLiteral("report.txt"));
        expectFailureOrNot(c, clitest::runShell(script(c, target), folder.path(QString())));
        QFile::remove(target);
    }
}

} // namespace
} // namespace mobrex
