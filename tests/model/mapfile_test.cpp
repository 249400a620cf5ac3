/*
 * Builds map files byte by byte with MapBytes, reads them with ReadMapFile, and checks each field
 * against its offset, the exact bytes EncodeMapFile gives back, and the text of each refusal. Flag
 * coordinates and the float fields are checked for their rounding, and CheckReadMap for what a
 * read keeps that the window cannot show. A temporary folder then takes SaveMapFile and
 * LoadMapFile through round trips, failed saves that must leave the old file, and the size rule.
 * The last table fixes how LevelFromFileName finds a level in a path.
 */
#include "mapcheck.h"
#include "mapfile.h"
#include "mapbytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace mobrex;

namespace {

using Bytes = MapBytes;

// A small valid map of n flags: flag j on cell (j % 15 + 1, j / 15).
Bytes smallMap(int n)
{
    // The layout as written here: flag 0 sits at 540 (x) and 544 (y), screen size at 548, angle at
    // 550, the count at 554 stored as n - 1, and flags 1 onward from 556 at 8 bytes each, so n = 4
    // needs 548 + 32 = 580 bytes. Flag x starts at 1, so no flag lands on (0, 0).
    Bytes b(548 + 8 * n);
    // Race height 6 and car distance 12 are floats at 0 and 16; extra height, ground type, the
    // three colours and view distance are int16 at 4 to 14, and the four tiles follow at 20 to 27.
    b.f32(0, 6).i16(4, 4).i16(6, 2).i16(8, 10).i16(10, 20).i16(12, 30).i16(14, 100).f32(16, 12);
    b.i16(20, 1).i16(22, -2).i16(24, 300).i16(26, 4);
    b.i16(548, 150).f32(550, 45).i16(554, int16_t(n - 1));
    for (int j = 0; j < n; ++j)
        b.flag(j, j % 15 + 1, j / 15);
    return b;
}

// Reads the little-endian int16 at a byte offset; used for the stored flag count.
int16_t int16At(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<qint16>(reinterpret_cast<const uchar *>(bytes.constData()) + offset);
}

} // namespace

TEST(MapFile, ReadsEveryFieldFromItsOffset)
{
    Bytes b = smallMap(3);
    b.i16(28, 1).i16(30, -1).i16(60, 7).i16(538, 1);
    const MapFileResult r = ReadMapFile(b.data, QStringLiteral("Race3.Map"));
    ASSERT_TRUE(r) << r.errorString.toStdString();
    const MapFile &m = *r.map;
    EXPECT_EQ(m.raceHeight, 6);
    EXPECT_EQ(m.matrixHeightExtra, 4);
    EXPECT_EQ(m.groundType, 2);
    EXPECT_EQ(m.backgroundColor, (std::array<int16_t, 3>{10, 20, 30}));
    EXPECT_EQ(m.viewDistance, 100);
    EXPECT_EQ(m.carDistance, 12);
    EXPECT_EQ(m.tiles, (std::array<int16_t, 4>{1, -2, 300, 4}));
    // Cells run from 28 to 540, two bytes each, column 15 first: (x, y) lies at 28 + (15 - x) * 32
    // + y * 2, so (0, 15) is at 28 + 480 + 30 = 538.
    EXPECT_EQ(m.cells[15][0], 1);  // offset 28
    EXPECT_EQ(m.cells[15][1], -1); // offset 30
    EXPECT_EQ(m.cells[14][0], 7);  // offset 60
    EXPECT_EQ(m.cells[0][15], 1);  // offset 538
    EXPECT_EQ(m.screenSize, 150);
    EXPECT_EQ(m.angle, 45);
    EXPECT_EQ(m.flagCount, 3);
    EXPECT_EQ(m.flags[0], (MapFile::FlagCell{1, 0}));
    EXPECT_EQ(m.flags[1], (MapFile::FlagCell{2, 0}));
    EXPECT_EQ(m.flags[2], (MapFile::FlagCell{3, 0}));
}

TEST(MapFile, WritesTheLayoutByteForByte)
{
    const Bytes b = smallMap(2);
    const MapFileResult r = ReadMapFile(b.data, QStringLiteral("Race1.Map"));
    ASSERT_TRUE(r);
    const QByteArray written = EncodeMapFile(*r.map);
    // Two flags give 548 + 16 = 564 bytes, and the count is stored as 2 - 1 = 1.
    EXPECT_EQ(written.size(), 564);
    EXPECT_EQ(int16At(written, 554), 1);
    EXPECT_EQ(written, b.data);
    // 1 as a float is 00 00 80 3F; 6.25 is 00 00 C8 40.
    MapFile m = *r.map;
    m.raceHeight = 1;
    m.flags[0] = {0, 0};
    const QByteArray w = EncodeMapFile(m);
    EXPECT_EQ(w.mid(0, 4), QByteArray::fromHex("0000803f"));
    EXPECT_EQ(w.mid(540, 4), QByteArray::fromHex("0000c840"));
}

TEST(MapFile, FullMapRoundTrips)
{
    // 64 flags, the most the table holds, give 548 + 512 = 1060 bytes and a stored count of 63;
    // the tiles reach both int16 limits.
    MapFile m;
    m.flagCount = 64;
    for (int j = 0; j < 64; ++j)
        m.flags[j] = {int16_t(j % 16), int16_t(15 - j / 16)};
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            m.cells[x][y] = int16_t((x * 7 + y) % 3 - 1);
    m.tiles = {-32768, 32767, 0, 12};
    const QByteArray bytes = EncodeMapFile(m);
    EXPECT_EQ(bytes.size(), 1060);
    EXPECT_EQ(int16At(bytes, 554), 63);
    const MapFileResult r = ReadMapFile(bytes, QStringLiteral("Race64.Map"));
    ASSERT_TRUE(r);
    EXPECT_EQ(*r.map, m);
}

struct FlagCoordinateCase
{
    float stored;
    int16_t cell;
};

class FlagCoordinate : public ::testing::TestWithParam<FlagCoordinateCase> {};

TEST_P(FlagCoordinate, DecodesToTheNearestCellTiesToEven)
{
    // 0 and 15 decode from 6.25 and 193.75, 12.5 per cell, so 18.75 gives 1 and -6.25 gives -1.
    EXPECT_EQ(DecodeFlagCoordinate(GetParam().stored), GetParam().cell);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlagCoordinate,
    ::testing::Values(FlagCoordinateCase{6.25f, 0}, FlagCoordinateCase{193.75f, 15}, FlagCoordinateCase{18.75f, 1},
                      FlagCoordinateCase{300.0f, 24}, // 23.5 ties to 24
                      FlagCoordinateCase{0.0f, -0},   // -0.5 ties to 0
                      FlagCoordinateCase{-6.25f, -1}));

TEST(MapFile, FlagTransformIsExactForEverySixteenBitNumber)
{
    EXPECT_EQ(EncodeFlagCoordinate(0), 6.25f);
    EXPECT_EQ(EncodeFlagCoordinate(15), 193.75f);
    // Checks all 65536 int16 values, stopping at the first miss.
    for (int c = -32768; c <= 32767; ++c)
        ASSERT_EQ(DecodeFlagCoordinate(EncodeFlagCoordinate(int16_t(c))), c);
}

struct WholeFloatCase
{
    int offset;
    float stored;
    int16_t expected;
};

class WholeFloatField : public ::testing::TestWithParam<WholeFloatCase> {};

TEST_P(WholeFloatField, RoundsHalfToEven)
{
    Bytes b = smallMap(2);
    b.f32(GetParam().offset, GetParam().stored);
    const MapFileResult r = ReadMapFile(b.data, QStringLiteral("Race1.Map"));
    ASSERT_TRUE(r);
    const MapFile &m = *r.map;
    // Offset 0 is race height, 16 car distance, and 550 the angle.
    const int16_t got = GetParam().offset == 0 ? m.raceHeight : GetParam().offset == 16 ? m.carDistance : m.angle;
    EXPECT_EQ(got, GetParam().expected);
}

// 2.5 gives 2 and 3.5 gives 4, ties going to the even number; 32767.4 still fits int16, while
// 32767.5 is refused in the BadMap table.
INSTANTIATE_TEST_SUITE_P(Cases, WholeFloatField,
    ::testing::Values(WholeFloatCase{0, 2.5f, 2}, WholeFloatCase{0, 3.5f, 4}, WholeFloatCase{16, 7.5f, 8},
                      WholeFloatCase{550, 44.5f, 44}, WholeFloatCase{550, -0.5f, 0}, WholeFloatCase{0, 32767.4f, 32767}));

TEST(MapFile, CountOfZeroOrLessReadsFlagZeroAlone)
{
    // Whatever the stored count at or below zero, only flag 0 is read, here the smallMap(1) flag
    // on (1, 0).
    for (int16_t count : {int16_t(0), int16_t(-1), int16_t(-32768)}) {
        Bytes b = smallMap(1);
        b.i16(554, count);
        const MapFileResult r = ReadMapFile(b.data, QStringLiteral("Race1.Map"));
        ASSERT_TRUE(r) << count;
        EXPECT_EQ(r.map->flagCount, 1);
        EXPECT_EQ(r.map->flags[0], (MapFile::FlagCell{1, 0}));
    }
}

TEST(MapFile, BytesAfterTheLastFlagAreIgnored)
{
    Bytes b = smallMap(3);
    const MapFileResult plain = ReadMapFile(b.data, QStringLiteral("Race3.Map"));
    b.data.append(QByteArray(100, '\x7f'));
    const MapFileResult longer = ReadMapFile(b.data, QStringLiteral("Race3.Map"));
    ASSERT_TRUE(longer);
    EXPECT_EQ(*longer.map, *plain.map);
}

struct BadMapCase
{
    const char *what;
    std::function<void(Bytes &)> damage;
    const char *message; // a part of the error text
};

class BadMap : public ::testing::TestWithParam<BadMapCase> {};

TEST_P(BadMap, GivesAnErrorNamingTheFile)
{
    // Each message is matched only as a part of the error, after the "Race3.Map: " prefix.
    Bytes b = smallMap(4);
    GetParam().damage(b);
    const MapFileResult r = ReadMapFile(b.data, QStringLiteral("Race3.Map"));
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.map.has_value());
    EXPECT_TRUE(r.errorString.startsWith(QStringLiteral("Race3.Map: "))) << r.errorString.toStdString();
    EXPECT_TRUE(r.errorString.contains(QLatin1String(GetParam().message))) << r.errorString.toStdString();
}

const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();

// Cut at 555, the file ends inside the count at 554 to 555. A stored 64 means 65 flags, one more
// than the table holds. Flag 3's x lies at 556 + (3 - 1) * 8 = 572.
INSTANTIATE_TEST_SUITE_P(Cases, BadMap,
    ::testing::Values(
        BadMapCase{"empty", [](Bytes &b) { b.data.clear(); }, "ends at byte 0"},
        BadMapCase{"short", [](Bytes &b) { b.data.truncate(555); }, "ends at byte 555"},
        BadMapCase{"flags cut", [](Bytes &b) { b.data.truncate(560); }, "the file ends at byte 560 but its 4 flags need 580 bytes"},
        BadMapCase{"count 64", [](Bytes &b) { b.i16(554, 64); }, "holds 65 flags"},
        BadMapCase{"count max", [](Bytes &b) { b.i16(554, 32767); }, "holds 32768 flags"},
        BadMapCase{"nan height", [](Bytes &b) { b.f32(0, NaN); }, "race height"},
        BadMapCase{"huge car", [](Bytes &b) { b.f32(16, 1e9f); }, "car distance"},
        BadMapCase{"inf angle", [](Bytes &b) { b.f32(550, -Inf); }, "angle"},
        BadMapCase{"height past 16 bits", [](Bytes &b) { b.f32(0, 32767.5f); }, "race height"},
        BadMapCase{"flag 0 nan", [](Bytes &b) { b.f32(544, NaN); }, "y of flag 0"},
        BadMapCase{"flag 3 huge", [](Bytes &b) { b.f32(556 + 16, 1e30f); }, "x of flag 3"}),
    [](const auto &info) {
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(MapFile, ValuesTheWindowCannotHoldAreReturnedAndListed)
{
    Bytes b = smallMap(2);
    // Ground type 9 at 6, view distance 3 at 14 and cell (15, 0) = 7 at 28: the read keeps all
    // three, and CheckReadMap names them in this order.
    b.i16(6, 9).i16(14, 3).i16(28, 7);
    const MapFileResult r = ReadMapFile(b.data, QStringLiteral("Race1.Map"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r.map->groundType, 9);
    EXPECT_EQ(r.map->viewDistance, 3);
    EXPECT_EQ(r.map->cells[15][0], 7);
    QStringList fields;
    for (const MapValueChange &change : CheckReadMap(*r.map).changes)
        fields << change.name();
    EXPECT_EQ(fields, (QStringList{"ground type", "view distance", "cell (15, 0)"}));
    EXPECT_TRUE(CheckReadMap(*ReadMapFile(smallMap(2).data, QStringLiteral("x")).map).isClean());
}

class MapFileOnDisk : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    // Gives empty bytes when the file cannot be opened.
    static QByteArray contents(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void write(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir;
};

TEST_F(MapFileOnDisk, SaveAndLoadRoundTripAndSavingOverALongerFileTruncates)
{
    const QString file = path(QStringLiteral("Race5.Map"));
    // The 2000-byte file is replaced by the 548 + 40 = 588 bytes of a five-flag map, so the save
    // must also cut the old length.
    write(file, QByteArray(2000, 'x'));
    const MapFile m = *ReadMapFile(smallMap(5).data, file).map;
    EXPECT_EQ(SaveMapFile(file, m), QString());
    EXPECT_EQ(contents(file), smallMap(5).data);
    const MapFileResult r = LoadMapFile(file);
    ASSERT_TRUE(r) << r.errorString.toStdString();
    EXPECT_EQ(*r.map, m);
}

TEST_F(MapFileOnDisk, FailedSavesLeaveWhatWasThere)
{
    MapFile m = *ReadMapFile(smallMap(2).data, QStringLiteral("x")).map;
    const QString file = path(QStringLiteral("Race2.Map"));
    write(file, QByteArray("old"));

    // With flagCount set to 1 the save is refused and the three old bytes stay; the count goes
    // back to 2 for the cases after.
    m.flagCount = 1;
    EXPECT_FALSE(SaveMapFile(file, m).isEmpty());
    EXPECT_EQ(contents(file), QByteArray("old"));
    m.flagCount = 2;

    // Saving into a folder that does not exist fails without creating the folder.
    EXPECT_FALSE(SaveMapFile(path(QStringLiteral("missing/Race2.Map")), m).isEmpty());
    EXPECT_FALSE(QDir(path(QStringLiteral("missing"))).exists());

    // A folder stands at the map's path: the error names it and the folder survives.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Race9.Map")));
    const QString error = SaveMapFile(path(QStringLiteral("Race9.Map")), m);
    EXPECT_TRUE(error.contains(QLatin1String("Race9.Map"))) << error.toStdString();
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Race9.Map"))).isDir());

    EXPECT_FALSE(SaveMapFile(QString(), m).isEmpty());
}

TEST_F(MapFileOnDisk, LoadErrorsNameTheFile)
{
    const QString missing = path(QStringLiteral("Race7.Map"));
    EXPECT_TRUE(LoadMapFile(missing).errorString.contains(QLatin1String("Race7.Map: the file does not exist")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Race8.Map")));
    const MapFileResult folder = LoadMapFile(path(QStringLiteral("Race8.Map")));
    EXPECT_FALSE(folder);
    EXPECT_TRUE(folder.errorString.contains(QLatin1String("folder")));
}

// Names reach the system whole, in any script, on every system.
TEST_F(MapFileOnDisk, AMapInAFolderOfAnyScriptSavesAndOpens)
{
    // The folder name mixes Cyrillic and Chinese, so the path must reach the system without loss
    // for the save and load to find the file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Карты-地图")));
    const QString file = path(QStringLiteral("Карты-地图/Race3.Map"));
    const MapFile m = *ReadMapFile(smallMap(3).data, file).map;
    ASSERT_EQ(SaveMapFile(file, m), QString());
    EXPECT_EQ(contents(file), smallMap(3).data);
    const MapFileResult r = LoadMapFile(file);
    ASSERT_TRUE(r) << r.errorString.toStdString();
    EXPECT_EQ(*r.map, m);
}

// A map may carry a tail up to the size rule; one byte more and the file is
// no race map.
TEST_F(MapFileOnDisk, TheSizeRuleDecidesWhatIsAMap)
{
    QByteArray bytes = smallMap(3).data;
    // Padding brings the file to exactly MapLayout::MaxFileSize bytes, which still loads; one byte
    // more gives an error that is the native path, ": " and TooLargeText of that size.
    bytes.append(QByteArray(MapLayout::MaxFileSize - bytes.size(), 't'));
    const QString atTheRule = path(QStringLiteral("Race1.Map"));
    write(atTheRule, bytes);
    EXPECT_TRUE(LoadMapFile(atTheRule)) << LoadMapFile(atTheRule).errorString.toStdString();

    bytes.append('t');
    const QString aboveTheRule = path(QStringLiteral("Race2.Map"));
    write(aboveTheRule, bytes);
    const MapFileResult r = LoadMapFile(aboveTheRule);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.errorString, QDir::toNativeSeparators(aboveTheRule) + QStringLiteral(": ") + TooLargeText(MapLayout::MaxFileSize + 1));
}

struct LevelCase
{
    const char *name;
    std::optional<qint64> level;
};

class Level : public ::testing::TestWithParam<LevelCase> {};

TEST_P(Level, ComesFromTheTextAfterTheLastRace)
{
    // The table shows: case is ignored, the last "race" in the whole path counts
    // (C:\Race5\Race7.Map gives 7), spaces among digits are skipped (RACE1 0 gives 10), Race.Map
    // gives no level while Races\x.Map gives 0, a 23-digit number gives none, and 40000 is kept.
    EXPECT_EQ(LevelFromFileName(QString::fromUtf8(GetParam().name)), GetParam().level) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Cases, Level,
    ::testing::Values(LevelCase{"C:\\Maps\\Race12.Map", 12}, LevelCase{"C:\\Maps\\race3.MAP", 3},
                      LevelCase{"C:\\Race5\\Race7.Map", 7}, LevelCase{"C:\\Maps\\Race.Map", std::nullopt},
                      LevelCase{"C:\\Races\\x.Map", 0}, LevelCase{"Race 12.Map", 12}, LevelCase{"Race2.5.Map", 2},
                      LevelCase{"Race-3.Map", -3}, LevelCase{"Race-2.5.Map", -3}, LevelCase{"/maps/RACE1 0.map", 10},
                      LevelCase{"Race0.Map", 0}, LevelCase{"", std::nullopt}, LevelCase{"C:\\Maps\\Level12.Map", std::nullopt},
                      LevelCase{"Race99999999999999999999999.Map", std::nullopt}, LevelCase{"Race40000.Map", 40000}));
