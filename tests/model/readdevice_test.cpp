/*
 * Checks that the map and tileset readers taking a QIODevice give what their byte-array forms
 * give. Reading starts at the device's current position and copes with data that arrives a few
 * bytes per read. A device that cannot be read gives an error naming the file, and a short device
 * gives the same error as the same short bytes. TrickleDevice supplies the piecemeal reads, and
 * threeFlagMap is the map whose encoding every map case reads back and compares.
 */
#include "mapfile.h"
#include "tileset.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace mobrex;

namespace {

// A device that hands over at most a few bytes per read, as a pipe may.
class TrickleDevice : public QIODevice
{
public:
    // The device opens itself for reading, so a test can hand it straight to a reader.
    explicit TrickleDevice(QByteArray bytes) : m_bytes(std::move(bytes)) { open(QIODevice::ReadOnly); }
    // Sequential, as a pipe is, so QIODevice offers no size or seeking for it and a reader has to
    // keep reading until it has its bytes.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // At most 7 bytes per call, fewer near the end, and 0 once every byte is handed over; 20
        // bytes would come as 7, 7 and 6.
        const qint64 n = std::min<qint64>({maxSize, 7, m_bytes.size() - m_pos});
        std::memcpy(data, m_bytes.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    // Writing always fails with -1, since the device is only ever open for reading.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_pos = 0;
};

// A map with three flags, one cell of -1 and an angle of 90, encoded for the cases below and
// compared against what they read back.
MapFile threeFlagMap()
{
    MapFile m;
    m.flagCount = 3;
    m.flags[0] = {1, 2};
    m.flags[1] = {3, 4};
    m.flags[2] = {15, 15};
    m.cells[4][5] = -1;
    m.angle = 90;
    return m;
}

} // namespace

TEST(ReadMapFileFromDevice, ReadsFromWhereTheDeviceStandsAndAcceptsPieces)
{
    const QByteArray bytes = EncodeMapFile(threeFlagMap());

    // The 3000 bytes after the map leave room for a whole file of the largest size, so the read is
    // never cut short; the position checked afterwards shows how much it took.
    QByteArray prefixed = "junk" + bytes + QByteArray(3000, 'x'); // more than the largest map after it
    QBuffer buffer(&prefixed);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    // Skips the four bytes of junk: the reader has to start here, not at the start of the device.
    buffer.seek(4);
    const MapFileResult fromBuffer = ReadMapFile(buffer, QStringLiteral("Race3.Map"));
    ASSERT_TRUE(fromBuffer) << fromBuffer.errorString.toStdString();
    EXPECT_EQ(*fromBuffer.map, threeFlagMap());
    // The reader consumes the size of a file with MapLayout::MaxFlags flags, though this map has
    // only 3, so the bytes taken do not depend on the flag count.
    EXPECT_EQ(buffer.pos(), 4 + MapLayout::fileSize(MapLayout::MaxFlags));

    TrickleDevice trickle(bytes);
    const MapFileResult fromPieces = ReadMapFile(trickle, QStringLiteral("Race3.Map"));
    ASSERT_TRUE(fromPieces) << fromPieces.errorString.toStdString();
    EXPECT_EQ(*fromPieces.map, threeFlagMap());

    // A short device gives the same error as the same bytes.
    QByteArray cut = bytes.left(560);
    // The first 560 bytes of the encoding are read once through a QBuffer and once as plain bytes,
    // and the two error strings must match word for word.
    QBuffer shortBuffer(&cut);
    ASSERT_TRUE(shortBuffer.open(QIODevice::ReadOnly));
    EXPECT_EQ(ReadMapFile(shortBuffer, QStringLiteral("Race3.Map")).errorString,
              ReadMapFile(cut, QStringLiteral("Race3.Map")).errorString);
}

TEST(ReadFromDevice, ADeviceNotOpenForReadingGivesAnErrorNamingTheFile)
{
    // The buffer is never opened, so the reader meets a device that is not open for reading.
    QByteArray bytes = EncodeMapFile(threeFlagMap());
    QBuffer closed(&bytes);
    const MapFileResult map = ReadMapFile(closed, QStringLiteral("Race3.Map"));
    EXPECT_FALSE(map);
    EXPECT_TRUE(map.errorString.startsWith(QStringLiteral("Race3.Map: the file cannot be read"))) << map.errorString.toStdString();

    // A valid list, so the only fault left is that the device is open for writing and not for
    // reading.
    QByteArray list = "Grass,1,2,3,4\r\n";
    QBuffer writeOnly(&list);
    ASSERT_TRUE(writeOnly.open(QIODevice::WriteOnly));
    const TilesetReadResult tilesets = ReadTilesets(writeOnly, QStringLiteral("tilelist.txt"));
    // No record is taken, though the bytes hold one complete record.
    EXPECT_EQ(tilesets.catalogue.count(), 0);
    EXPECT_TRUE(tilesets.warning.startsWith(QStringLiteral("tilelist.txt: the file cannot be read"))) << tilesets.warning.toStdString();
}

TEST(ReadTilesetsFromDevice, GivesWhatTheBytesGive)
{
    // The list starts with a byte order mark, then a quoted name holding a comma, then a record
    // spread over three lines, then a record whose second number is bad. The names read show that
    // reading stops at the bad record and keeps the two records before it.
    const QByteArray list = "\xEF\xBB\xBF\"Grass, Stone\",1,2,3,4\r\nSand\r\n5\r\n6,7,8\r\nBad,1,x,3,4\r\n";
    TrickleDevice device(list);
    const TilesetReadResult fromDevice = ReadTilesets(device, QStringLiteral("tilelist.txt"));
    const TilesetReadResult fromBytes = ReadTilesets(list, QStringLiteral("tilelist.txt"));
    EXPECT_EQ(fromDevice.catalogue.names, (QStringList{"Grass, Stone", "Sand"}));
    EXPECT_EQ(fromDevice.catalogue.names, fromBytes.catalogue.names);
    EXPECT_EQ(fromDevice.catalogue.table, fromBytes.catalogue.table);
    EXPECT_EQ(fromDevice.warning, fromBytes.warning);
    EXPECT_FALSE(fromDevice.warning.isEmpty());
}
