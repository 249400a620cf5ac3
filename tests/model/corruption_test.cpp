// Damaged input for the two readers and failed saves: every cut of a file,
// every byte of a map set to values that break it, every float field given
// values no field can hold. The readers must answer with an error (or a
// shorter list) and never read past what they were given; the sanitizer
// build runs these on buffers of the exact size to catch that.
#include "mapfile.h"
#include "samplemap.h"
#include "tileset.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <ostream>

using namespace mobrex;
using namespace MapLayout;

namespace {

// Bytes in a heap block of exactly their size: a read past the end is a
// heap overflow under AddressSanitizer, where a QByteArray copy would still
// have its terminating zero and spare room.
class ExactBytes
{
public:
    explicit ExactBytes(QByteArrayView bytes) : m_data(new char[size_t(bytes.size())]), m_size(bytes.size())
    {
        if (m_size > 0)
            std::memcpy(m_data.get(), bytes.data(), size_t(m_size));
    }
    QByteArray bytes() const { return QByteArray::fromRawData(m_data.get(), m_size); }

private:
    std::unique_ptr<char[]> m_data;
    qsizetype m_size;
};

MapFileResult readExact(QByteArrayView bytes)
{
    const ExactBytes exact(bytes);
    return ReadMapFile(exact.bytes(), QStringLiteral("Race64.Map"));
}

void putFloat(QByteArray &bytes, int offset, float v)
{
    quint32 bits;
    std::memcpy(&bits, &v, 4);
    qToLittleEndian<quint32>(bits, reinterpret_cast<uchar *>(bytes.data()) + offset);
}

// Every float of a 64-flag map: what it holds, and how its error names it.
struct FloatField
{
    int offset;
    bool flagCoordinate;
    QString name; // as the error text puts it
};

QList<FloatField> floatFields()
{
    QList<FloatField> fields = {
        {RaceHeight, false, QStringLiteral("race height")},
        {CarDistance, false, QStringLiteral("car distance")},
        {Angle, false, QStringLiteral("angle")},
        {Flag0X, true, QStringLiteral("x of flag 0")},
        {Flag0Y, true, QStringLiteral("y of flag 0")},
    };
    for (int j = 1; j < MaxFlags; ++j) {
        fields.append({flagOffset(j), true, QStringLiteral("x of flag %1").arg(j)});
        fields.append({flagOffset(j) + FloatSize, true, QStringLiteral("y of flag %1").arg(j)});
    }
    return fields;
}

} // namespace

// ---- Cuts ------------------------------------------------------------------

TEST(MapCorruption, EveryCutOfAFullMapIsAnErrorThatSaysWhereItEnds)
{
    const QByteArray full = EncodeMapFile(SampleMap(64));
    ASSERT_EQ(full.size(), fileSize(64));
    for (int length = 0; length < full.size(); ++length) {
        const MapFileResult r = readExact(QByteArrayView(full).first(length));
        ASSERT_FALSE(r.map.has_value()) << "cut at " << length;
        const QString expected = length < MinimumSize
            ? QStringLiteral("Race64.Map: the file ends at byte %1, but a race map takes at least 556 bytes").arg(length)
            : QStringLiteral("Race64.Map: the file ends at byte %1 but its 64 flags need 1060 bytes").arg(length);
        ASSERT_EQ(r.errorString, expected) << "cut at " << length;
    }
    const MapFileResult whole = readExact(full);
    ASSERT_TRUE(whole) << whole.errorString.toStdString();
    EXPECT_EQ(*whole.map, SampleMap(64));
}

TEST(TilesetCorruption, EveryCutKeepsTheRecordsBeforeTheCut)
{
    // Quoted names, records over several lines, blank lines, all three line
    // ends and more records than the table holds.
    QByteArray list = "\"Grass, Stone\",1,2,10,11\r\nSnow\r\n5\r\n-6\r\n14\r\n15\r\n\r\n\"Desert\" old,3,4,,-13\n";
    for (int e = 0; e < 64; ++e)
        list += "Set " + QByteArray::number(e) + ',' + QByteArray::number(e * 7) + ",2,3,-" + QByteArray::number(e * 13) + '\r';
    const TilesetReadResult full = ReadTilesets(list, QStringLiteral("tilelist.txt"));
    ASSERT_EQ(full.catalogue.count(), 64);

    for (qsizetype length = 0; length <= list.size(); ++length) {
        const ExactBytes exact(QByteArrayView(list).first(length));
        const TilesetCatalogue cut = ReadTilesets(exact.bytes(), QStringLiteral("tilelist.txt")).catalogue;
        const int n = cut.count();
        ASSERT_LE(n, full.catalogue.count()) << "cut at " << length;
        ASSERT_EQ(cut.names, full.catalogue.names.first(n)) << "cut at " << length;
        for (int e = n; e < TilesetCatalogue::MaxRecords; ++e)
            ASSERT_EQ(cut.table[e], TilesetRecord{}) << "cut at " << length;
        if (n == 0)
            continue;
        // Only the last number of the last record can be cut short.
        for (int e = 0; e + 1 < n; ++e)
            ASSERT_EQ(cut.table[e], full.catalogue.table[e]) << "cut at " << length;
        const TilesetRecord &last = cut.table[n - 1];
        const TilesetRecord &whole = full.catalogue.table[n - 1];
        ASSERT_TRUE(std::equal(last.begin(), last.end() - 1, whole.begin())) << "cut at " << length;
        ASSERT_TRUE(QByteArray::number(whole[3]).startsWith(QByteArray::number(last[3]))) << "cut at " << length;
    }
}

// ---- The flag count --------------------------------------------------------

struct CountCase
{
    int16_t stored;
    int fileFlags;         // the file is as long as this many flags need
    int flagsRead;         // 0: an error
    const char *errorPart; // for an error
};

void PrintTo(const CountCase &c, std::ostream *os)
{
    *os << "count field " << c.stored << " in a file of " << c.fileFlags << " flags";
}

class FlagCountField : public ::testing::TestWithParam<CountCase> {};

TEST_P(FlagCountField, ReadsThatManyFlagsOrFails)
{
    const CountCase &c = GetParam();
    QByteArray bytes = EncodeMapFile(SampleMap(64)).first(fileSize(c.fileFlags));
    qToLittleEndian<qint16>(c.stored, reinterpret_cast<uchar *>(bytes.data()) + FurtherFlags);
    const MapFileResult r = readExact(bytes);
    if (c.flagsRead == 0) {
        ASSERT_FALSE(r);
        EXPECT_TRUE(r.errorString.contains(QLatin1String(c.errorPart))) << r.errorString.toStdString();
        return;
    }
    ASSERT_TRUE(r) << r.errorString.toStdString();
    EXPECT_EQ(r.map->flagCount, c.flagsRead);
    for (int j = 0; j < MaxFlags; ++j)
        EXPECT_EQ(r.map->flags[j], j < c.flagsRead ? SampleMap(64).flags[j] : MapFile::FlagCell{}) << "flag " << j;
}

INSTANTIATE_TEST_SUITE_P(Cases, FlagCountField,
    ::testing::Values(CountCase{-32768, 64, 1, nullptr}, CountCase{-1, 64, 1, nullptr}, CountCase{0, 64, 1, nullptr},
                      CountCase{63, 64, 64, nullptr}, CountCase{64, 64, 0, "holds 65 flags, but a map holds at most 64"},
                      CountCase{32767, 64, 0, "holds 32768 flags"}, CountCase{-32768, 1, 1, nullptr},
                      CountCase{63, 1, 0, "ends at byte 556 but its 64 flags need 1060 bytes"},
                      CountCase{63, 63, 0, "ends at byte 1052 but its 64 flags need 1060 bytes"},
                      CountCase{62, 63, 63, nullptr}));

// ---- Float fields ----------------------------------------------------------

class NoNumberInAFloatField : public ::testing::TestWithParam<float> {};

TEST_P(NoNumberInAFloatField, IsAnErrorNamingTheFieldAndItsByte)
{
    const QByteArray good = EncodeMapFile(SampleMap(64));
    for (const FloatField &field : floatFields()) {
        QByteArray bytes = good;
        putFloat(bytes, field.offset, GetParam());
        const MapFileResult r = readExact(bytes);
        ASSERT_FALSE(r.map.has_value()) << field.name.toStdString();
        const QString part = QStringLiteral("the %1 at byte %2 is ").arg(field.name).arg(field.offset);
        ASSERT_TRUE(r.errorString.contains(part)) << r.errorString.toStdString();
    }
}

// Signalling and negative NaNs with a payload besides the plain ones.
INSTANTIATE_TEST_SUITE_P(Values, NoNumberInAFloatField,
    ::testing::Values(std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::signaling_NaN(), std::bit_cast<float>(0xFFC12345u),
                      std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(), 1e10f, -1e10f));

struct EdgeCase
{
    float stored;
    bool flagCoordinate;
    std::optional<int16_t> read; // nothing: an error
};

void PrintTo(const EdgeCase &c, std::ostream *os)
{
    *os << (c.flagCoordinate ? "flag coordinate " : "whole number ") << c.stored;
}

class FloatFieldEdge : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(FloatFieldEdge, HoldsTheSixteenBitRangeAfterRounding)
{
    const EdgeCase &c = GetParam();
    const QByteArray good = EncodeMapFile(SampleMap(64));
    for (const FloatField &field : floatFields()) {
        if (field.flagCoordinate != c.flagCoordinate)
            continue;
        QByteArray bytes = good;
        putFloat(bytes, field.offset, c.stored);
        const MapFileResult r = readExact(bytes);
        ASSERT_EQ(r.map.has_value(), c.read.has_value()) << field.name.toStdString() << ": " << r.errorString.toStdString();
        if (!r)
            continue;
        // Only that field changed, and it reads as expected.
        MapFile expected = SampleMap(64);
        switch (field.offset) {
        case RaceHeight: expected.raceHeight = *c.read; break;
        case CarDistance: expected.carDistance = *c.read; break;
        case Angle: expected.angle = *c.read; break;
        default: {
            const int j = field.offset == Flag0X || field.offset == Flag0Y ? 0 : (field.offset - FlagTable) / FlagSize + 1;
            const bool y = field.offset == Flag0Y || (j > 0 && (field.offset - FlagTable) % FlagSize != 0);
            (y ? expected.flags[j].y : expected.flags[j].x) = *c.read;
        }
        }
        ASSERT_EQ(*r.map, expected) << field.name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FloatFieldEdge,
    ::testing::Values(
        // Whole numbers: rounded half to even, then they must fit 16 bits.
        EdgeCase{32767.49f, false, 32767}, EdgeCase{32767.5f, false, std::nullopt}, EdgeCase{-32768.5f, false, -32768},
        EdgeCase{-32768.51f, false, std::nullopt}, EdgeCase{65536.0f, false, std::nullopt}, EdgeCase{-0.0f, false, 0},
        EdgeCase{std::numeric_limits<float>::denorm_min(), false, 0},
        // Flag coordinates: cell = (stored - 6.25) / 12.5, then the same.
        EdgeCase{409593.75f, true, 32767}, EdgeCase{409600.0f, true, std::nullopt}, EdgeCase{-409593.75f, true, -32768},
        EdgeCase{-409600.0f, true, -32768}, EdgeCase{-409612.5f, true, std::nullopt}, EdgeCase{-0.0f, true, 0},
        EdgeCase{std::numeric_limits<float>::denorm_min(), true, 0}));

TEST(MapCorruption, TheFirstBadFloatInFileOrderIsNamed)
{
    QByteArray bytes = EncodeMapFile(SampleMap(64));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    putFloat(bytes, flagOffset(63) + FloatSize, nan);
    putFloat(bytes, flagOffset(5), nan);
    EXPECT_TRUE(readExact(bytes).errorString.contains(QLatin1String("the x of flag 5 at byte 588")));
    putFloat(bytes, Angle, nan);
    EXPECT_TRUE(readExact(bytes).errorString.contains(QLatin1String("the angle at byte 550")));
    putFloat(bytes, RaceHeight, nan);
    EXPECT_TRUE(readExact(bytes).errorString.contains(QLatin1String("the race height at byte 0")));
}

// ---- Single damaged bytes --------------------------------------------------

// Any byte of a full map set to a value that breaks floats, signs and
// counts: the map reads with the damage confined to the field it hit, or
// fails naming that field's byte. Nothing else moves.
TEST(MapCorruption, EveryDamagedByteStaysInItsField)
{
    const QByteArray good = EncodeMapFile(SampleMap(64));
    for (int offset = 0; offset < good.size(); ++offset) {
        if (offset == FurtherFlags || offset == FurtherFlags + 1)
            continue; // the count decides how much is read: tested above
        int fieldStart = offset;
        int fieldSize = Int16Size;
        for (const FloatField &field : floatFields()) {
            if (offset >= field.offset && offset < field.offset + FloatSize) {
                fieldStart = field.offset;
                fieldSize = FloatSize;
            }
        }
        if (fieldSize == Int16Size)
            fieldStart = offset & ~1;
        for (const char value : {'\x00', '\x7f', '\x80', '\xff'}) {
            QByteArray bytes = good;
            bytes[offset] = value;
            const MapFileResult r = readExact(bytes);
            if (!r) {
                ASSERT_EQ(fieldSize, FloatSize) << "offset " << offset << ": " << r.errorString.toStdString();
                ASSERT_TRUE(r.errorString.contains(QStringLiteral(" at byte %1 is ").arg(fieldStart))) << r.errorString.toStdString();
                continue;
            }
            // What the writer makes of the map equals the damaged bytes
            // outside the damaged field.
            const QByteArray written = EncodeMapFile(*r.map);
            ASSERT_EQ(written.first(fieldStart), bytes.first(fieldStart)) << "offset " << offset;
            ASSERT_EQ(written.sliced(fieldStart + fieldSize), bytes.sliced(fieldStart + fieldSize)) << "offset " << offset;
            if (fieldSize == Int16Size) {
                ASSERT_EQ(written, bytes) << "offset " << offset;
            }
        }
    }
}

// ---- On disk ---------------------------------------------------------------

class CorruptionOnDisk : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    QStringList entries(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    static void write(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    static QByteArray contents(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

TEST_F(CorruptionOnDisk, AFolderIsNoMapAndNoTilesetListThroughAnyEntry)
{
    const QString folder = path(QStringLiteral("Race4.Map"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Race4.Map")));

    EXPECT_FALSE(LoadMapFile(folder));
    QFile asFile(folder);
    (void)asFile.open(QIODevice::ReadOnly); // may or may not open, depending on the system
    const MapFileResult fromDevice = ReadMapFile(asFile, folder);
    EXPECT_FALSE(fromDevice);
    EXPECT_TRUE(fromDevice.errorString.startsWith(QDir::toNativeSeparators(folder) + QStringLiteral(": ")))
        << fromDevice.errorString.toStdString();

    QFile listFile(folder);
    (void)listFile.open(QIODevice::ReadOnly);
    const TilesetReadResult list = ReadTilesets(listFile, folder);
    EXPECT_EQ(list.catalogue.count(), 0);
    EXPECT_TRUE(list.warning.startsWith(folder + QStringLiteral(": "))) << list.warning.toStdString();
}

TEST_F(CorruptionOnDisk, FailedSavesLeaveEveryFileAndFolderAsItWas)
{
    const MapFile map = SampleMap(64);

    // Over a folder: the folder and what it holds stay, and no stray file
    // is left beside it.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Race9.Map")));
    write(path(QStringLiteral("Race9.Map/keep.txt")), "kept");
    const QStringList before = entries(dir.path());
    EXPECT_FALSE(SaveMapFile(path(QStringLiteral("Race9.Map")), map).isEmpty());
    EXPECT_EQ(entries(dir.path()), before);
    EXPECT_EQ(entries(path(QStringLiteral("Race9.Map"))), QStringList{"keep.txt"});
    EXPECT_EQ(contents(path(QStringLiteral("Race9.Map/keep.txt"))), QByteArray("kept"));

    // Into a folder that does not exist, or below a file that stands where
    // the folder should be.
    write(path(QStringLiteral("Race1.Map")), "old");
    for (const QString &target : {path(QStringLiteral("missing/Race2.Map")), path(QStringLiteral("missing/deeper/Race2.Map")),
                                  path(QStringLiteral("Race1.Map/Race2.Map"))}) {
        const QString error = SaveMapFile(target, map);
        EXPECT_TRUE(error.startsWith(QDir::toNativeSeparators(target) + QStringLiteral(": "))) << error.toStdString();
        EXPECT_EQ(entries(dir.path()), (QStringList{"Race1.Map", "Race9.Map"})) << target.toStdString();
        EXPECT_EQ(contents(path(QStringLiteral("Race1.Map"))), QByteArray("old"));
    }
}
