#include "qtservices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mobrex {
namespace {

const QString kProgram = QStringLiteral("mobrex-test-racer-4f1c");

class LocateProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(appDir.isValid());
        ASSERT_TRUE(workDir.isValid());
    }

    // A file named like the program, runnable or not.
    static QString place(const QTemporaryDir &dir, bool executable)
    {
        const QString path = QDir(dir.path()).filePath(kProgram);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            permissions |= QFile::ExeOwner;
        EXPECT_TRUE(QFile::setPermissions(path, permissions));
        return QFileInfo(path).absoluteFilePath();
    }

    QTemporaryDir appDir;
    QTemporaryDir workDir;
};

TEST_F(LocateProgramTest, LooksBesideTheEditorFirst)
{
    const QString inApp = place(appDir, true);
    place(workDir, true);
    EXPECT_EQ(LocateProgram(kProgram, appDir.path(), workDir.path()), inApp);
}

TEST_F(LocateProgramTest, ThenInTheWorkingDirectory)
{
    const QString inWork = place(workDir, true);
    EXPECT_EQ(LocateProgram(kProgram, appDir.path(), workDir.path()), inWork);

    // A file there that cannot be run does not count.
    place(appDir, false);
    EXPECT_EQ(LocateProgram(kProgram, appDir.path(), workDir.path()), inWork);
    EXPECT_EQ(LocateProgram(kProgram, QString(), workDir.path()), inWork);
}

TEST_F(LocateProgramTest, IsEmptyWhenFoundNowhere)
{
    EXPECT_TRUE(LocateProgram(kProgram, appDir.path(), workDir.path()).isEmpty());
    // A folder of that name is not a program.
    ASSERT_TRUE(QDir(appDir.path()).mkdir(kProgram));
    place(workDir, false);
    EXPECT_TRUE(LocateProgram(kProgram, appDir.path(), workDir.path()).isEmpty());
}

} // namespace
} // namespace mobrex
