// Saving and opening where Windows works against the editor: a map that
// another program holds open without sharing, a map with the read-only
// attribute, the system's reserved device names.

#include "mapfile.h"
#include "samplemap.h"
#include "testfiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <windows.h>

using namespace mobrex;

namespace {

class WindowsFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("Race1.Map"));
        writeFile(file, old);
    }

    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
    QString file;
    const QByteArray old = EncodeMapFile(SampleMap(2));
};

// Another program (the game, say) holds the map open and shares nothing:
// the save is refused with the reason, the old bytes stay, and the
// temporary file goes.
TEST_F(WindowsFiles, AMapHeldOpenWithoutSharingStaysAsItWas)
{
    const HANDLE held = ::CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(file).utf16()), GENERIC_READ, 0,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const QStringList before = entries();

    const QString error = SaveMapFile(file, SampleMap(64));
    ::CloseHandle(held);

    EXPECT_TRUE(error.startsWith(QDir::toNativeSeparators(file) + QStringLiteral(": the file cannot be written: ")))
        << error.toStdString();
    EXPECT_EQ(fileContents(file), old);
    EXPECT_EQ(entries(), before);
}

TEST_F(WindowsFiles, AMapWithTheReadOnlyAttributeStaysAsItWas)
{
    const auto name = reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(file).utf16());
    ASSERT_TRUE(::SetFileAttributesW(name, FILE_ATTRIBUTE_READONLY));
    const QStringList before = entries();

    const QString error = SaveMapFile(file, SampleMap(64));
    ::SetFileAttributesW(name, FILE_ATTRIBUTE_NORMAL);

    EXPECT_TRUE(error.startsWith(QDir::toNativeSeparators(file) + QStringLiteral(": the file cannot be written: ")))
        << error.toStdString();
    EXPECT_EQ(fileContents(file), old);
    EXPECT_EQ(entries(), before);
}

// A reserved name opens a device wherever it stands; it is refused
// without being read.
TEST_F(WindowsFiles, AReservedDeviceNameIsRefused)
{
    const MapFileResult result = LoadMapFile(QStringLiteral("NUL"));
    EXPECT_FALSE(result);
    EXPECT_EQ(result.errorString.toStdString(), "NUL: this is a device, not a race map file");
}

// A file that the game holds open, sharing it, is read all the same.
TEST_F(WindowsFiles, AMapHeldOpenWithSharingIsRead)
{
    const HANDLE held = ::CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(file).utf16()), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const MapFileResult result = LoadMapFile(file);
    ::CloseHandle(held);
    EXPECT_TRUE(result) << result.errorString.toStdString();
}

} // namespace
