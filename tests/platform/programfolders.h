#pragma once

// A program to look for, placed in the folders where the editor looks.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mobrex {

// Named as a Windows program, which is a name like any other elsewhere.
inline const QString kProgram = QStringLiteral("mobrex-test-racer-4f1c.exe");

// What a file named like the program is.
enum class Kind { None, Script, NotExecutable, WindowsProgram };

// Writes a file of that kind into dir; returns its absolute path, or an
// empty text for None.
inline QString Place(const QString &dir, Kind kind)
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

} // namespace mobrex
