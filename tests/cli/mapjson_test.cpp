/*
 * Tests the JSON form of a race map in both directions. roundTrip carries bytes through
 * ReadMapFile, MapJson::write, MapJson::read and EncodeMapFile, and the parameterised cases demand
 * the same bytes back for sample maps, for every field at its 16-bit extremes and for random maps.
 * Further tests pin the layout of the written text and the notes readingNotes gives when the JSON
 * cannot hold a file value exactly. Others pin the error list MapJson::read returns for malformed
 * or out-of-range JSON, each entry prefixed with the file name and a $-path. Helpers build faulty
 * JSON by editing the valid form of SampleMap(3).
 */
#include "clitest.h"
#include "mapjson.h"
#include "samplemap.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <random>

namespace mobrex {
namespace {

using clitest::validMap;

// A file's bytes through to-json and from-json, as the commands do it.
QByteArray roundTrip(const QByteArray &file)
{
    // A file that ReadMapFile rejects, or JSON that read refuses, becomes text that cannot equal
    // the input, so the comparison fails and shows the reason.
    const MapFileResult read = ReadMapFile(file, QStringLiteral("Race1.Map"));
    if (!read)
        return "unreadable: " + read.errorString.toUtf8();
    const MapJson::ReadResult back = MapJson::read(MapJson::write(*read.map), QStringLiteral("Race1.json"));
    if (!back)
        return "refused: " + back.errors.join(QLatin1Char('\n')).toUtf8();
    return EncodeMapFile(*back.map);
}

struct RoundTripCase
{
    std::string name;
    // The bytes are built when the test runs, not when the cases are listed.
    std::function<QByteArray()> bytes;
};

class JsonRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(JsonRoundTrip, GivesBackTheFileByteForByte)
{
    const QByteArray file = GetParam().bytes();
    EXPECT_EQ(roundTrip(file), file);
}

// Every field of the map, so that each can be set to its extremes.
const std::vector<std::pair<const char *, std::function<void(MapFile &, int16_t)>>> &fields()
{
    // The cells setter writes both off-diagonal corners and one inner cell; lastFlag pairs v with
    // -v - 1, so the minimum -32768 gives 32767 and the maximum 32767 gives -32768, both inside 16
    // bits.
    static const std::vector<std::pair<const char *, std::function<void(MapFile &, int16_t)>>> list = {
        {"raceHeight", [](MapFile &m, int16_t v) { m.raceHeight = v; }},
        {"matrixHeightExtra", [](MapFile &m, int16_t v) { m.matrixHeightExtra = v; }},
        {"groundType", [](MapFile &m, int16_t v) { m.groundType = v; }},
        {"red", [](MapFile &m, int16_t v) { m.backgroundColor[0] = v; }},
        {"green", [](MapFile &m, int16_t v) { m.backgroundColor[1] = v; }},
        {"blue", [](MapFile &m, int16_t v) { m.backgroundColor[2] = v; }},
        {"viewDistance", [](MapFile &m, int16_t v) { m.viewDistance = v; }},
        {"carDistance", [](MapFile &m, int16_t v) { m.carDistance = v; }},
        {"tiles", [](MapFile &m, int16_t v) { m.tiles = {v, v, v, v}; }},
        {"cells", [](MapFile &m, int16_t v) { m.cells[0][15] = m.cells[15][0] = m.cells[7][8] = v; }},
        {"flag0", [](MapFile &m, int16_t v) { m.flags[0] = {v, v}; }},
        {"lastFlag", [](MapFile &m, int16_t v) { m.flags[m.flagCount - 1] = {v, int16_t(-v - 1)}; }},
        {"screenSize", [](MapFile &m, int16_t v) { m.screenSize = v; }},
        {"angle", [](MapFile &m, int16_t v) { m.angle = v; }},
    };
    return list;
}

std::vector<RoundTripCase> roundTripCases()
{
    std::vector<RoundTripCase> cases = {
        {"TwoFlags", [] { return EncodeMapFile(SampleMap(2)); }},
        {"ThreeFlags", [] { return EncodeMapFile(SampleMap(3)); }},
        {"SixtyFourFlags", [] { return EncodeMapFile(SampleMap(64)); }},
        {"FlagsOnOneCellAndOnTheCross", [] {
             // Flags 1 and 2 share a cell and flag 3 sits on cell (0, 0); the bytes must still
             // come back unchanged.
             MapFile m = SampleMap(4);
             m.flags[1] = m.flags[2];
             m.flags[3] = {0, 0};
             return EncodeMapFile(m);
         }},
        {"SampleFolderMap", [] { return clitest::Folder::contents(clitest::samplePath(QStringLiteral("Race2.Map"))); }},
    };
    for (const auto &[name, set] : fields()) {
        // Each field gets three cases; the suffix is chosen first by sign, then by whether v is
        // -1, so raceHeight at -32768 becomes raceHeightMinimum.
        for (const int16_t v : {std::numeric_limits<int16_t>::min(), int16_t(-1), std::numeric_limits<int16_t>::max()}) {
            // set and v are captured by value because the lambda runs long after this loop has
            // ended.
            cases.push_back({std::string(name) + (v < 0 ? (v == -1 ? "MinusOne" : "Minimum") : "Maximum"), [set, v] {
                                 MapFile m = SampleMap(5);
                                 set(m, v);
                                 return EncodeMapFile(m);
                             }});
        }
    }
    return cases;
}

// The name lambda gives each case's name to gtest as the parameter name, so every name must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Maps, JsonRoundTrip, ::testing::ValuesIn(roundTripCases()),
                         [](const auto &info) { return info.param.name; });

TEST(JsonRoundTrip, DropsTheBytesAfterTheLastFlag)
{
    const QByteArray map = EncodeMapFile(SampleMap(3));
    // Bytes after the last flag are not part of the map, so the round trip returns the map without
    // them.
    EXPECT_EQ(roundTrip(map + QByteArray(100, '\x7f')), map);
}

TEST(JsonRoundTrip, GivesBackRandomMapsByteForByte)
{
    // A fixed seed makes the 300 maps the same on every run, so a reported round can be built
    // again.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> any(INT16_MIN, INT16_MAX);
    std::uniform_int_distribution<int> small(-2, 20);
    std::uniform_int_distribution<int> flagCount(2, 64);
    for (int round = 0; round < 300; ++round) {
        // Half the maps take any 16-bit values, half the values a level
        // maker uses, with the odd one out of range.
        auto value = [&] { return int16_t(round % 2 ? any(random) : small(random)); };
        MapFile m;
        m.raceHeight = value();
        m.matrixHeightExtra = value();
        m.groundType = value();
        m.backgroundColor = {value(), value(), value()};
        m.viewDistance = value();
        m.carDistance = value();
        m.tiles = {value(), value(), value(), value()};
        for (auto &column : m.cells)
            for (int16_t &c : column)
                c = value();
        // The flag count stays within 2 to 64, the range read accepts in the fault cases below.
        m.flagCount = int16_t(flagCount(random));
        for (int j = 0; j < m.flagCount; ++j)
            m.flags[j] = {value(), value()};
        m.screenSize = value();
        m.angle = value();
        const QByteArray file = EncodeMapFile(m);
        // ASSERT ends the test at the first bad round instead of reporting up to 300.
        ASSERT_EQ(roundTrip(file), file) << "round " << round;
    }
}

TEST(MapJsonText, IsStableAndReadsAsThePersonSeesTheGrid)
{
    MapFile m = SampleMap(3);
    // cells is indexed by column and then row, while the JSON lists rows, so cells[3][1] appears
    // as rows[1][3].
    m.cells = {};
    m.cells[3][1] = 1;   // column 3 of row 1
    m.cells[0][15] = -1; // the lower left corner
    m.flags[0] = {4, 2};
    const QByteArray text = MapJson::write(m);
    // Writing the same map twice must give the same text.
    EXPECT_EQ(MapJson::write(m), text);

    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(text, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
    EXPECT_EQ(o.value(QLatin1String("format")).toInt(), 1);
    EXPECT_EQ(o.value(QLatin1String("raceHeight")).toInt(), 7);
    EXPECT_EQ(o.value(QLatin1String("backgroundColour")).toObject().value(QLatin1String("green")).toInt(), 128);
    const QJsonArray rows = o.value(QLatin1String("cells")).toArray();
    ASSERT_EQ(rows.size(), 16);
    EXPECT_EQ(rows[1].toArray()[3].toInt(), 1);
    EXPECT_EQ(rows[15].toArray()[0].toInt(), -1);
    const QJsonArray flags = o.value(QLatin1String("flags")).toArray();
    ASSERT_EQ(flags.size(), 3);
    EXPECT_EQ(flags[0].toArray(), (QJsonArray{4, 2}));
    EXPECT_EQ(flags[2].toArray(), (QJsonArray{3, 0}));

    // One line per row of cells, columns lined up: the grid can be read
    // from the text, and a changed cell is one changed line in a diff.
    EXPECT_TRUE(text.contains("    [ 0,  0,  0,  1,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0],\n")) << text.toStdString();
    // Each number takes two characters, right-aligned, so -1 fills the slot that holds " 0" in
    // other rows.
    EXPECT_TRUE(text.contains("    [-1,  0,")) << text.toStdString();
}

struct NoteCase
{
    const char *name;
    std::function<QByteArray()> bytes;
    std::vector<const char *> notes; // each after the file's name
};

class ReadingNotes : public ::testing::TestWithParam<NoteCase> {};

TEST_P(ReadingNotes, NameWhatTheJsonCannotHold)
{
    const QByteArray bytes = GetParam().bytes();
    const MapFileResult read = ReadMapFile(bytes, QStringLiteral("Race4.Map"));
    ASSERT_TRUE(read) << read.errorString.toStdString();
    QStringList expected;
    for (const char *note : GetParam().notes)
        expected << QStringLiteral("Race4.Map: ") + QLatin1String(note);
    // The raw bytes go in beside the parsed map, since the notes compare what the file holds with
    // what the map keeps.
    EXPECT_EQ(MapJson::readingNotes(bytes, *read.map, QStringLiteral("Race4.Map")), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingNotes,
    ::testing::Values(
        NoteCase{"Clean", [] { return validMap(3).data; }, {}},
        NoteCase{"RaceHeightTie", [] { return validMap(3).f32(0, 2.5f).data; },
                 {"race height: the file holds 2.5, which the editor reads as 2; the JSON holds 2"}},
        NoteCase{"CarDistanceFraction", [] { return validMap(3).f32(16, 7.25f).data; },
                 {"car distance: the file holds 7.25, which the editor reads as 7; the JSON holds 7"}},
        NoteCase{"AngleNegativeZero", [] { return validMap(3).f32(550, -0.0f).data; },
                 {"angle: the file holds -0, which the editor reads as 0; the JSON holds 0"}},
        NoteCase{"FlagOffItsCentre", [] { return validMap(3).f32(556, 40.0f).data; },
                 {"x of flag 1: the file holds 40, which the editor reads as 3; the JSON holds 3"}},
        NoteCase{"CountFieldBelowZero", [] { return validMap(1).i16(554, -4).data; },
                 {"the flag count field holds -4, which the editor reads as 1 flag; the JSON holds 1 flag",
                  "the map holds 1 flag; the editor saves no map of fewer than 2, and neither does from-json"}},
        NoteCase{"TrailingBytes", [] { return validMap(3).data + "junk"; },
                 {"the 4 bytes after the last flag are left out, as the editor leaves them out"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ReadingNotes, RoundedValuesGoIntoTheJsonAsTheEditorReadsThem)
{
    const QByteArray bytes = validMap(3).f32(0, 2.5f).f32(16, 3.5f).data;
    // The map's JSON is read back, so from-json builds the rounded values, not the file's floats.
    const MapJson::ReadResult back = MapJson::read(MapJson::write(*ReadMapFile(bytes, QStringLiteral("x")).map), QStringLiteral("y"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back.map->raceHeight, 2);
    EXPECT_EQ(back.map->carDistance, 4);
}

// A valid JSON form to spoil.
QJsonObject validJson()
{
    // Every fault case starts from what write produces for SampleMap(3) and changes one thing.
    return QJsonDocument::fromJson(MapJson::write(SampleMap(3))).object();
}

QByteArray text(const QJsonObject &o)
{
    return QJsonDocument(o).toJson();
}

struct FaultCase
{
    const char *name;
    std::function<QByteArray()> json;
    std::vector<const char *> faults; // each names the path and says what is wrong
};

class JsonFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(JsonFaults, AreEachNamedWithTheirPathAndGiveNoMap)
{
    const MapJson::ReadResult r = MapJson::read(GetParam().json(), QStringLiteral("Race3.json"));
    EXPECT_FALSE(r.map.has_value());
    ASSERT_EQ(r.errors.size(), qsizetype(GetParam().faults.size())) << r.errors.join(QLatin1Char('\n')).toStdString();
    for (size_t i = 0; i < GetParam().faults.size(); ++i) {
        // Errors are compared in full and in order, so the reader's order of reporting is part of
        // what the cases pin.
        EXPECT_EQ(r.errors[i], QStringLiteral("Race3.json: ") + QLatin1String(GetParam().faults[i]));
    }
}

QJsonObject with(const char *field, const QJsonValue &v)
{
    QJsonObject o = validJson();
    // insert replaces a known field or adds an unknown one.
    o.insert(QLatin1String(field), v);
    return o;
}

QJsonObject withCell(int row, int column, const QJsonValue &v)
{
    QJsonObject o = validJson();
    QJsonArray rows = o.value(QLatin1String("cells")).toArray();
    // QJsonArray holds its elements by value, so the edited row, and then the rows, must be
    // written back.
    QJsonArray r = rows[row].toArray();
    r[column] = v;
    rows[row] = r;
    o.insert(QLatin1String("cells"), rows);
    return o;
}

// The JSON of a map, with text put in after the first of it.
QByteArray withText(const char *after, const char *inserted)
{
    QByteArray json = MapJson::write(SampleMap(3));
    const qsizetype at = json.indexOf(after);
    // With no anchor the text is no JSON at all, so the case fails instead of passing on an
    // unchanged map.
    return at < 0 ? QByteArray("no place for it") : json.insert(at + qsizetype(std::strlen(after)), inserted);
}

QJsonObject withFlags(int n)
{
    QJsonArray flags;
    for (int j = 0; j < n; ++j)
        flags.append(QJsonArray{j % 15 + 1, j / 15});
    return with("flags", flags);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonFaults,
    ::testing::Values(
        FaultCase{"NotJson", [] { return QByteArray("{\n  \"format\": 1,\n  oops\n}"); },
                  {"not valid JSON: unterminated object at line 3, column 4"}},
        FaultCase{"Empty", [] { return QByteArray(); }, {"not valid JSON: illegal value at line 1, column 1"}},
        FaultCase{"CutShort", [] { return MapJson::write(SampleMap(3)).left(200); },
                  {"not valid JSON: unterminated array at line 9, column 15"}},
        FaultCase{"AnArray", [] { return QByteArray("[1, 2]"); }, {"$: an object is expected, not an array"}},
        FaultCase{"MissingField", [] {
                      QJsonObject o = validJson();
                      o.remove(QLatin1String("angle"));
                      return text(o);
                  },
                  {"$.angle: missing"}},
        FaultCase{"ExtraField", [] { return text(with("level", 3)); }, {"$.level: unknown field"}},
        FaultCase{"ExtraColourField", [] {
                      return text(with("backgroundColour", QJsonObject{{"red", 1}, {"green", 2}, {"blue", 3}, {"alpha", 4}}));
                  },
                  {"$.backgroundColour.alpha: unknown field"}},
        FaultCase{"OutsideSixteenBits", [] { return text(withCell(3, 4, 40000)); },
                  {"$.cells[3][4]: 40000 lies outside -32768 to 32767, the range of its 16-bit field"}},
        FaultCase{"BelowSixteenBits", [] { return text(with("viewDistance", -32769)); },
                  {"$.viewDistance: -32769 lies outside -32768 to 32767, the range of its 16-bit field"}},
        FaultCase{"Fraction", [] { return text(with("raceHeight", 2.5)); }, {"$.raceHeight: 2.5 is not a whole number"}},
        FaultCase{"String", [] { return text(with("groundType", "1")); }, {"$.groundType: a whole number is expected, not a string"}},
        FaultCase{"Null", [] { return text(with("tiles", QJsonValue())); }, {"$.tiles: an array of numbers is expected, not null"}},
        FaultCase{"ThreeTiles", [] { return text(with("tiles", QJsonArray{1, 2, 3})); }, {"$.tiles: 4 numbers expected, there are 3"}},
        FaultCase{"ShortRow", [] {
                      QJsonObject o = validJson();
                      QJsonArray rows = o.value(QLatin1String("cells")).toArray();
                      QJsonArray row = rows[15].toArray();
                      row.removeLast();
                      rows[15] = row;
                      o.insert(QLatin1String("cells"), rows);
                      return text(o);
                  },
                  {"$.cells[15]: 16 cells expected, there are 15"}},
        FaultCase{"NoFlag", [] { return text(withFlags(0)); }, {"$.flags: 2 to 64 flags expected, there are 0"}},
        FaultCase{"OneFlag", [] { return text(withFlags(1)); }, {"$.flags: 2 to 64 flags expected, there are 1"}},
        FaultCase{"SixtyFiveFlags", [] { return text(withFlags(65)); }, {"$.flags: 2 to 64 flags expected, there are 65"}},
        FaultCase{"FlagWithoutY", [] { return text(with("flags", QJsonArray{QJsonArray{1, 2}, QJsonArray{3}})); },
                  {"$.flags[1]: 2 numbers (x, y) expected, there are 1"}},
        FaultCase{"OtherFormat", [] { return text(with("format", 2)); }, {"$.format: format 2 is not one this program reads (it reads 1)"}},
        // Qt's reader would keep the last of two equal keys without a word.
        FaultCase{"FieldTwice", [] { return withText("{\n", "\"angle\": 0, "); },
                  {"$.angle: given again; a key may appear once in its object"}},
        FaultCase{"FieldThreeTimes", [] { return withText("{\n", "\"angle\": 0, \"angle\": 90, "); },
                  {"$.angle: given again; a key may appear once in its object",
                   "$.angle: given again; a key may appear once in its object"}},
        FaultCase{"TwoFlagLists", [] { return withText("{\n", "\"flags\": [[1, 2], [3, 4]], "); },
                  {"$.flags: given again; a key may appear once in its object"}},
        FaultCase{"ColourTwice", [] { return withText("\"backgroundColour\": {", "\"red\": 5, "); },
                  {"$.backgroundColour.red: given again; a key may appear once in its object"}},
        FaultCase{"InsideAFlag", [] { return withText("\"flags\": [\n", "{\"x\": 1, \"y\": 2, \"x\": 3},\n"); },
                  {"$.flags[0].x: given again; a key may appear once in its object"}},
        FaultCase{"TheSameKeyEscaped", [] { return withText("{\n", "\"\\u0061ngle\": 0, "); },
                  {"$.angle: given again; a key may appear once in its object"}},
        FaultCase{"OddKeysShowAsThemselves", [] {
                      // The expected messages come in key order, not text order, and each key is
                      // quoted with its quotes, backslashes and control characters escaped.
                      return withText("{\n", "\"a\\nb\": 1, \"\\u001b[2J\": 2, \"say \\\"hi\\\"\": 3, \"x.y\": 4, \"\": 5, "
                                              "\"\\u202e\": 6, \"back\\\\slash\": 7, ");
                  },
                  {"$[\"\"]: unknown field", "$[\"\\x1b[2J\"]: unknown field", "$[\"a\\nb\"]: unknown field",
                   "$[\"back\\\\slash\"]: unknown field", "$[\"say \\\"hi\\\"\"]: unknown field", "$[\"x.y\"]: unknown field",
                   "$[\"\\u202e\"]: unknown field"}},
        FaultCase{"EveryFaultAtOnce", [] {
                      // One read must report all four faults instead of stopping at the first.
                      QJsonObject o = withCell(0, 15, true);
                      o.remove(QLatin1String("format"));
                      o.insert(QLatin1String("angle"), 1e6);
                      o.insert(QLatin1String("flag"), 1);
                      return text(o);
                  },
                  {"$.format: missing", "$.flag: unknown field",
                   "$.angle: 1e+06 lies outside -32768 to 32767, the range of its 16-bit field",
                   "$.cells[0][15]: a whole number is expected, not true"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(JsonFaults, AcceptAWholeNumberWrittenWithAPoint)
{
    // Qt writes 270 with no decimal point, which the ASSERT confirms the replace found; 90.0 is a
    // whole value and is accepted as 90.
    const QByteArray json = text(validJson()).replace("\"angle\": 270", "\"angle\": 90.0");
    ASSERT_TRUE(json.contains("90.0"));
    const MapJson::ReadResult r = MapJson::read(json, QStringLiteral("x.json"));
    ASSERT_TRUE(r) << r.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.map->angle, 90);
}

} // namespace
} // namespace mobrex
