/*
 * Checks the tileset list reader and the helpers that work with its catalogue. ReadTilesets turns
 * the bytes of a comma-separated list into a TilesetCatalogue of names and records of four 16-bit
 * numbers, plus at most one warning naming the file and line of the first fault. LoadTilesets does
 * the same for a path, and refuses folders, devices, pipes and oversized files without reading
 * them whole. SelectTileset and MatchTileset translate between a catalogue entry and four number
 * boxes, and TileNumberFromText reads one box. Every case also checks that the table rows past the
 * entries stay zero.
 */
#include "tileset.h"
#include "testsystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>


using namespace mobrex;

// Readable names in failure messages.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The name every warning from readList begins with.
const QString ListName = QStringLiteral("tilelist.txt");

TilesetReadResult readList(const QByteArray &bytes)
{
    return ReadTilesets(bytes, ListName);
}

// Records numbered from first on, name "T<n>", numbers n, -n, 2n, 3n.
QByteArray numberedRecords(int first, int count)
{
    // One CRLF-ended line per record; for the counts used here, n stays at most 69, so 3n is at
    // most 207 and well within 16 bits.
    QByteArray bytes;
    for (int n = first; n < first + count; ++n)
        bytes += QStringLiteral("T%1,%1,%2,%3,%4\r\n").arg(n).arg(-n).arg(2 * n).arg(3 * n).toLatin1();
    return bytes;
}

// The rows after the last entry must be as they started: all zero.
void expectZeroAfterEntries(const TilesetCatalogue &catalogue)
{
    // Rows from count() up to MaxRecords must equal a default TilesetRecord, so a read may fill no
    // row past its last entry.
    for (int r = catalogue.count(); r < TilesetCatalogue::MaxRecords; ++r)
        EXPECT_EQ(catalogue.table[r], TilesetRecord{}) << "row " << r;
}

TilesetCatalogue catalogueOf(const std::vector<std::pair<QString, TilesetRecord>> &entries)
{
    TilesetCatalogue catalogue;
    for (const auto &[name, record] : entries) {
        // The record is stored at count() before its name is appended, so each entry fills the
        // next free row, starting at row 0.
        catalogue.table[catalogue.count()] = record;
        catalogue.names << name;
    }
    return catalogue;
}

// Test names from the cases' labels.
constexpr auto byLabel = [](const auto &testInfo) { return std::string(testInfo.param.label); };

// ---- Lists that read without a warning -------------------------------------

struct GoodList
{
    const char *label;
    QByteArray bytes;
    // The expected names, one per record, in file order.
    QStringList names;
    std::vector<TilesetRecord> records;

    // Names each case by its label in gtest output.
    friend void PrintTo(const GoodList &c, std::ostream *os) { *os << c.label; }
};

class ReadGoodList : public ::testing::TestWithParam<GoodList>
{
};

TEST_P(ReadGoodList, GivesTheRecordsInFileOrder)
{
    const GoodList &c = GetParam();
    const TilesetReadResult result = readList(c.bytes);

    EXPECT_EQ(result.warning, QString());
    EXPECT_EQ(result.catalogue.names, c.names);
    // Stops the case when the count differs, so the row-by-row messages below only come with a
    // matching count.
    ASSERT_EQ(result.catalogue.count(), int(c.records.size()));
    for (size_t r = 0; r < c.records.size(); ++r)
        EXPECT_EQ(result.catalogue.table[r], c.records[r]) << "record " << r;
    expectZeroAfterEntries(result.catalogue);
}

const TilesetRecord OneToFour{1, 2, 3, 4};

// Rules the table shows. Commas, line ends of any kind, and runs of spaces or tabs between numbers
// all separate items, and records may span lines or share one. Names are trimmed unless quoted,
// and text after a closing quote is dropped. An empty item reads as an empty name or 0, even an
// empty line inside a record, while blank lines between records are skipped. A leading byte order
// mark is dropped. Names are UTF-8 unless some byte in the file is not, which makes the whole file
// Windows-1252.
INSTANTIATE_TEST_SUITE_P(
    Tilesets, ReadGoodList,
    ::testing::Values(
        GoodList{"OneLineCrLf", "Grass,1,2,3,4\r\n", {"Grass"}, {OneToFour}},
        GoodList{"NoFinalLineEnd", "Grass,1,2,3,4", {"Grass"}, {OneToFour}},
        GoodList{"FiveLines", "Grass\r\n1\r\n2\r\n3\r\n4\r\n", {"Grass"}, {OneToFour}},
        GoodList{"LoneLf", "Grass\n1,2\n3,4\nSand,5,6,7,8\n", {"Grass", "Sand"}, {OneToFour, {5, 6, 7, 8}}},
        GoodList{"LoneCr", "Grass,1,2,3,4\rSand\r5,6,7,8\r", {"Grass", "Sand"}, {OneToFour, {5, 6, 7, 8}}},
        GoodList{"SpacesAndTabs", "\t Dark grass \t,  1 ,\t2\t, 3 ,4 \t\r\n", {"Dark grass"}, {OneToFour}},
        GoodList{"SpacesEndNumbers", "Grass,1 2\t3  4\r\n", {"Grass"}, {OneToFour}},
        GoodList{"TwoRecordsOnOneLine", "A,1,2,3,4,B,5,6,7,8", {"A", "B"}, {OneToFour, {5, 6, 7, 8}}},
        GoodList{"QuotedNameWithComma", "  \"Snow, deep \",1,2,3,4\r\n", {"Snow, deep "}, {OneToFour}},
        GoodList{"TextAfterClosingQuoteIgnored", "\"Snow\" old,1,2,3,4\r\n", {"Snow"}, {OneToFour}},
        GoodList{"QuoteInsideUnquotedName", "Mud \"wet\",1,2,3,4\r\n", {"Mud \"wet\""}, {OneToFour}},
        GoodList{"NegativeAndExtremes", "Edge,-32768,-1,-0,32767\r\n", {"Edge"}, {{-32768, -1, 0, 32767}}},
        GoodList{"LeadingZeros", "Grass,007,-02,3,0004\r\n", {"Grass"}, {{7, -2, 3, 4}}},
        GoodList{"EmptyItems", ",1,,3,\r\n", {""}, {{1, 0, 3, 0}}},
        GoodList{"EmptyItemByLineEnd", "Grass\r\n1\r\n\r\n3\r\n4\r\n", {"Grass"}, {{1, 0, 3, 4}}},
        GoodList{"BlankLinesBetweenAndAfter", "\r\n  \r\nA,1,2,3,4\r\n\r\n\t\r\nB,5,6,7,8\r\n\r\n  \r\n\t",
                 {"A", "B"}, {OneToFour, {5, 6, 7, 8}}},
        GoodList{"CommaAfterLastNumber", "A,1,2,3,4,\r\nB,5,6,7,8,", {"A", "B"}, {OneToFour, {5, 6, 7, 8}}},
        GoodList{"ByteOrderMark", "\xEF\xBB\xBFGrass,1,2,3,4\r\n", {"Grass"}, {OneToFour}},
        GoodList{"Utf8Name", "Caf\xC3\xA9 \xE2\x82\xAC,1,2,3,4", {QStringLiteral(u"Café €")}, {OneToFour}},
        GoodList{"Windows1252Name", "Caf\xE9 \x80 \x8A\x9F\xA0,1,2,3,4",
                 {QStringLiteral(u"Café € ŠŸ\u00A0")}, {OneToFour}},
        // One byte that is not UTF-8 makes the whole file Windows-1252.
        GoodList{"Windows1252WholeFile", "\xC3\xA9,1,2,3,4\r\n\xE9,5,6,7,8",
                 {QStringLiteral(u"Ã©"), QStringLiteral(u"é")}, {OneToFour, {5, 6, 7, 8}}}),
    byLabel);

TEST(ReadTilesets, OneLineEqualsFiveLines)
{
    // Commas and line ends separate items alike, so spreading a record over five lines changes
    // nothing.
    const auto oneLine = readList("Ice,-5,6,-7,8\r\n");
    const auto fiveLines = readList("Ice\r\n-5\r\n6\r\n-7\r\n8\r\n");
    EXPECT_EQ(fiveLines.catalogue.names, oneLine.catalogue.names);
    EXPECT_EQ(fiveLines.catalogue.table, oneLine.catalogue.table);
}

// ---- How many records are read ---------------------------------------------

TEST(ReadTilesets, ReadsSixtyFourRecords)
{
    // 64 records, T0 to T63; the last row holds 63, -63, 126 and 189.
    const auto result = readList(numberedRecords(0, 64));
    EXPECT_EQ(result.warning, QString());
    ASSERT_EQ(result.catalogue.count(), 64);
    EXPECT_EQ(result.catalogue.names.front(), "T0");
    EXPECT_EQ(result.catalogue.names.back(), "T63");
    EXPECT_EQ(result.catalogue.table[63], (TilesetRecord{63, -63, 126, 189}));
}

TEST(ReadTilesets, NeverReadsPastTheSixtyFourthRecord)
{
    // The 65th record is faulty: were it read, there would be a warning.
    const auto result = readList(numberedRecords(0, 64) + "T64,12x,0,0,0\r\n" + numberedRecords(65, 5));
    // Reading stops after 64 records, so neither the bad 65th record nor the five after it is read
    // or warned about.
    EXPECT_EQ(result.warning, QString());
    ASSERT_EQ(result.catalogue.count(), 64);
    EXPECT_EQ(result.catalogue.names.back(), "T63");
    EXPECT_EQ(result.catalogue.table[63], (TilesetRecord{63, -63, 126, 189}));
}

// ---- Faults: a warning, and the records before the fault -----------------

struct BadList
{
    const char *label;
    QByteArray bytes;
    // The exact warning expected, file name and line number included.
    QString warning;
    // The names of the records read before the fault.
    QStringList kept;

    friend void PrintTo(const BadList &c, std::ostream *os) { *os << c.label; }
};

class ReadBadList : public ::testing::TestWithParam<BadList>
{
};

TEST_P(ReadBadList, WarnsAndKeepsTheRecordsBefore)
{
    const BadList &c = GetParam();
    const TilesetReadResult result = readList(c.bytes);

    EXPECT_EQ(result.warning, c.warning);
    EXPECT_EQ(result.catalogue.names, c.kept);
    // Every good record in these lists has its fourth number equal to its row, so this checks that
    // A, B and C fill rows 0, 1 and 2 in order.
    for (int r = 0; r < result.catalogue.count(); ++r)
        EXPECT_EQ(result.catalogue.table[r], (TilesetRecord{1, 2, 3, int16_t(r)})) << "record " << r;
    expectZeroAfterEntries(result.catalogue);
}

// Three good records whose fourth numbers 0, 1 and 2 match their rows, as the check above needs.
const QByteArray ThreeGood = "A,1,2,3,0\r\nB,1,2,3,1\r\nC,1,2,3,2\r\n";

INSTANTIATE_TEST_SUITE_P(
    Tilesets, ReadBadList,
    ::testing::Values(
        BadList{"Empty", "", "tilelist.txt, line 1: the file is empty", {}},
        BadList{"OnlyBlank", " \r\n\t\r\n", "tilelist.txt, line 1: the file is empty", {}},
        BadList{"NotANumber", ThreeGood + "D,7,12x,0,0\r\nE,1,2,3,4\r\n",
                "tilelist.txt, line 4: \"12x\" is not a whole number from -32768 to 32767", {"A", "B", "C"}},
        BadList{"AboveRange", ThreeGood + "D,40000,0,0,0\r\n",
                "tilelist.txt, line 4: \"40000\" is not a whole number from -32768 to 32767", {"A", "B", "C"}},
        BadList{"JustAboveRange", "A,1,2,3,0\r\nD,32768,0,0,0\r\n",
                "tilelist.txt, line 2: \"32768\" is not a whole number from -32768 to 32767", {"A"}},
        BadList{"JustBelowRange", "D,-32769,0,0,0\r\n",
                "tilelist.txt, line 1: \"-32769\" is not a whole number from -32768 to 32767", {}},
        BadList{"ManyDigits", "D,99999999999999999999,0,0,0\r\n",
                "tilelist.txt, line 1: \"99999999999999999999\" is not a whole number from -32768 to 32767", {}},
        BadList{"PlusSign", "D,+5,0,0,0\r\n",
                "tilelist.txt, line 1: \"+5\" is not a whole number from -32768 to 32767", {}},
        BadList{"MinusAlone", "D,1,-,0,0\r\n",
                "tilelist.txt, line 1: \"-\" is not a whole number from -32768 to 32767", {}},
        BadList{"Fraction", "D,1,2.5,0,0\r\n",
                "tilelist.txt, line 1: \"2.5\" is not a whole number from -32768 to 32767", {}},
        // Line ends of every kind count; the line is the faulty item's.
        BadList{"LineOfItemInSpreadRecord", "A,1,2,3,0\nB\r1\r\n\r\n2\n7q\r\n",
                "tilelist.txt, line 6: \"7q\" is not a whole number from -32768 to 32767", {"A"}},
        // A record cut short is reported at the line where it begins.
        BadList{"CutShort", ThreeGood + "D,1,2\r\n",
                "tilelist.txt, line 4: the file ends before the four numbers of \"D\" are complete", {"A", "B", "C"}},
        BadList{"CutShortOverLines", "A,1,2,3,0\r\n\r\nD\r\n1\r\n2\r\n3\r\n",
                "tilelist.txt, line 3: the file ends before the four numbers of \"D\" are complete", {"A"}},
        BadList{"NameAlone", "A,1,2,3,0\r\nD",
                "tilelist.txt, line 2: the file ends before the four numbers of \"D\" are complete", {"A"}},
        BadList{"CutShortAfterComma", "D,1,2,3,",
                "tilelist.txt, line 1: the file ends before the four numbers of \"D\" are complete", {}},
        BadList{"UnclosedQuote", "A,1,2,3,0\r\n\"Snow, deep,1,2,3,4\r\nB,1,2,3,1\r\n",
                "tilelist.txt, line 2: the name \"Snow, deep,1,2,3,4 has no closing quote", {"A"}}),
    byLabel);

// ---- Loading from disk -----------------------------------------------------

TEST(LoadTilesets, ReadsTheFileAndNamesItsPathInWarnings)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("tilelist.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is closed before loading, so the bytes are on disk when LoadTilesets opens it.
    file.write("Grass,1,2,3,4\r\nSand,5,6,x,8\r\n");
    file.close();

    const auto result = LoadTilesets(path);
    EXPECT_EQ(result.catalogue.names, QStringList{"Grass"});
    EXPECT_EQ(result.catalogue.table[0], OneToFour);
    // The warning names the path with native separators, then the line of the bad item; the good
    // first record is still kept.
    EXPECT_EQ(result.warning, QDir::toNativeSeparators(path) + ", line 2: \"x\" is not a whole number from -32768 to 32767");
}

TEST(LoadTilesets, MissingOrUnreadableFileGivesNothingAndAWarning)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A missing file and a folder both give no records and a warning that begins with the path and
    // a colon.
    for (const QString &path : {dir.filePath(QStringLiteral("tilelist.txt")), dir.path()}) {
        const auto result = LoadTilesets(path);
        EXPECT_EQ(result.catalogue.count(), 0) << path.toStdString();
        expectZeroAfterEntries(result.catalogue);
        EXPECT_TRUE(result.warning.startsWith(QDir::toNativeSeparators(path) + ": ")) << result.warning.toStdString();
    }

    // A list named relative to the working directory is named in full, and a
    // missing one says where the editor looks for it.
    const QString before = QDir::currentPath();
    // The working directory is switched for the relative-name case and switched back before the
    // check, so later tests run in the original directory.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // The expected name is the relative name resolved against the new working directory.
    const QString full = QDir::toNativeSeparators(QDir::current().filePath(QStringLiteral("tilelist.txt")));
    const QString warning = LoadTilesets(QStringLiteral("tilelist.txt")).warning;
    QDir::setCurrent(before);
    EXPECT_EQ(warning, full + ": the file does not exist. Open a race map of the game folder: "
                              "the folder of the map becomes the game folder.");
}

// What a level pack may hold under the list's name: each is refused with
// the reason, at once, without reading it whole.
struct HostileList
{
    // Used as the test name and in the message when the case is skipped.
    const char *label;
    QString (*make)(const QString &folder); // the name to read; empty: cannot be made here
    const char *warningIs;                  // after "<full path>: "
};

// Makes a file of the given size by resizing an empty one. An empty path comes back when the
// system refuses, and the case is then skipped.
QString writeList(const QString &folder, qint64 size)
{
    const QString path = folder + QStringLiteral("/tilelist.txt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        return QString();
    return path;
}

class LoadHostileList : public ::testing::TestWithParam<HostileList>
{
};

TEST_P(LoadHostileList, IsRefusedWithItsReasonAndNoRecords)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = GetParam().make(dir.path());
    if (path.isEmpty())
        GTEST_SKIP() << "this system cannot make " << GetParam().label;

    const auto result = LoadTilesets(path);
    EXPECT_EQ(result.catalogue.count(), 0);
    // The warning names the absolute path with native separators, whatever form the path was given
    // in.
    const QString full = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(result.warning, full + QStringLiteral(": ") + QLatin1String(GetParam().warningIs));
}

// 1 << 30 is 1073741824 bytes. One byte over MaxFileSize is expected to be reported as 65537 bytes
// against a limit of 65536. A link to an endless device is reported as a device, so the kind is
// judged from what the link leads to.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadHostileList,
    ::testing::Values(
        HostileList{"AFolder", [](const QString &folder) { return folder; }, "this is a folder, not a tileset list"},
        HostileList{"AHugeFile", [](const QString &folder) { return writeList(folder, qint64(1) << 30); },
                    "the file is 1073741824 bytes long, too large for a tileset list (at most 65536 bytes)"},
        HostileList{"OneByteTooMany",
                    [](const QString &folder) { return writeList(folder, TilesetCatalogue::MaxFileSize + 1); },
                    "the file is 65537 bytes long, too large for a tileset list (at most 65536 bytes)"},
        HostileList{"AnEndlessDevice", [](const QString &) { return TestSystem::endlessDevice(); },
                    "this is a device, not a tileset list"},
        HostileList{"ANamedPipe",
                    [](const QString &folder) {
                        const QString path = folder + QStringLiteral("/tilelist.txt");
                        return TestSystem::makeNamedPipe(path) ? path : QString();
                    },
                    "this is a named pipe, not a tileset list"},
        HostileList{"ALinkToAnEndlessDevice",
                    [](const QString &folder) {
                        const QString path = folder + QStringLiteral("/tilelist.txt");
                        return TestSystem::linkToEndlessDevice(path) ? path : QString();
                    },
                    "this is a device, not a tileset list"}),
    [](const auto &info) { return std::string(info.param.label); });

// ---- Selecting an entry ----------------------------------------------------

TEST(SelectTileset, ShowsTheNumbersAndTheBoxesOnlyForTheLastEntry)
{
    // Three entries, the middle one holding both 16-bit extremes.
    const auto catalogue = catalogueOf({{"Grass", OneToFour}, {"Edge", {-32768, 0, -7, 32767}}, {"Own", {9, 9, 9, 9}}});

    const auto first = SelectTileset(catalogue, 0);
    // The four numbers of the selected entry, as decimal texts.
    EXPECT_EQ(first.texts, (std::array<QString, 4>{"1", "2", "3", "4"}));
    EXPECT_FALSE(first.boxesVisible);

    const auto middle = SelectTileset(catalogue, 1);
    EXPECT_EQ(middle.texts, (std::array<QString, 4>{"-32768", "0", "-7", "32767"}));
    EXPECT_FALSE(middle.boxesVisible);

    const auto last = SelectTileset(catalogue, 2);
    EXPECT_EQ(last.texts, (std::array<QString, 4>{"9", "9", "9", "9"}));
    // Only the last entry shows the boxes.
    EXPECT_TRUE(last.boxesVisible);

    // Any index outside the entries, negative or far past the table, gives four "0" texts and
    // hidden boxes.
    for (int e : {-1, 3, 64, 1000}) {
        const auto outside = SelectTileset(catalogue, e);
        EXPECT_EQ(outside.texts, (std::array<QString, 4>{"0", "0", "0", "0"})) << e;
        EXPECT_FALSE(outside.boxesVisible) << e;
    }
    // An empty catalogue has no entry 0, so its boxes stay hidden.
    EXPECT_FALSE(SelectTileset(TilesetCatalogue{}, 0).boxesVisible);
}

// ---- The number in a tile box ----------------------------------------------

class TileNumberText : public ::testing::TestWithParam<std::pair<const char *, std::optional<int16_t>>>
{
};

TEST_P(TileNumberText, ReadsAPlainDecimalRoundedHalfToEven)
{
    const auto &[text, expected] = GetParam();
    EXPECT_EQ(TileNumberFromText(QString::fromUtf8(text)), expected);
}

// Unlike the list reader, a box accepts a leading plus, surrounding whitespace and a decimal
// fraction, rounded half to even: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2. The rounded value
// must fit 16 bits, so 32767.4 and -32768.5 pass, while 32767.5 would round to 32768 and is
// refused. Exponents, hex, commas, repeated signs or points, inner spaces, inf, nan and non-ASCII
// digits are all refused.
INSTANTIATE_TEST_SUITE_P(
    Tilesets, TileNumberText,
    ::testing::Values(
        std::pair{"12", std::optional<int16_t>(12)}, std::pair{"-3", std::optional<int16_t>(-3)},
        std::pair{"+3", std::optional<int16_t>(3)}, std::pair{" 7 ", std::optional<int16_t>(7)},
        std::pair{"\t-0\n", std::optional<int16_t>(0)}, std::pair{"2.5", std::optional<int16_t>(2)},
        std::pair{"3.5", std::optional<int16_t>(4)}, std::pair{"-2.5", std::optional<int16_t>(-2)},
        std::pair{"2.51", std::optional<int16_t>(3)}, std::pair{"5.", std::optional<int16_t>(5)},
        std::pair{".5", std::optional<int16_t>(0)}, std::pair{"32767.4", std::optional<int16_t>(32767)},
        std::pair{"-32768.5", std::optional<int16_t>(-32768)}, std::pair{"32767.5", std::optional<int16_t>()},
        std::pair{"40000", std::optional<int16_t>()}, std::pair{"-32769", std::optional<int16_t>()},
        std::pair{"", std::optional<int16_t>()}, std::pair{"  ", std::optional<int16_t>()},
        std::pair{"abc", std::optional<int16_t>()}, std::pair{"12x", std::optional<int16_t>()},
        std::pair{"1 2", std::optional<int16_t>()}, std::pair{"1e3", std::optional<int16_t>()},
        std::pair{"0x10", std::optional<int16_t>()}, std::pair{"1,5", std::optional<int16_t>()},
        std::pair{"1.2.3", std::optional<int16_t>()}, std::pair{"-", std::optional<int16_t>()},
        std::pair{".", std::optional<int16_t>()}, std::pair{"--1", std::optional<int16_t>()},
        std::pair{"inf", std::optional<int16_t>()}, std::pair{"nan", std::optional<int16_t>()},
        std::pair{"\xD9\xA3", std::optional<int16_t>()})); // an Arabic-Indic digit three

// ---- Finding the entry of the boxes' numbers -------------------------------

struct MatchCase
{
    std::array<QString, 4> boxes;
    // The index of the matching entry, or nullopt when no entry matches.
    std::optional<int> entry;
};

class MatchBoxes : public ::testing::TestWithParam<MatchCase>
{
};

TEST_P(MatchBoxes, FindsTheEntryWithAllFourNumbers)
{
    const auto catalogue = catalogueOf({{"A", OneToFour}, {"B", {5, 6, 7, 8}}, {"C", {5, 9, 9, 9}}});
    EXPECT_EQ(MatchTileset(catalogue, GetParam().boxes), GetParam().entry);
}

// Boxes are read as TileNumberFromText reads them, so " 1", "2.0", "3.4" and "3.5" read as 1, 2, 3
// and 4 and match entry 0; a box that does not read, or a partial match, gives nullopt.
INSTANTIATE_TEST_SUITE_P(
    Tilesets, MatchBoxes,
    ::testing::Values(
        MatchCase{{"5", "6", "7", "8"}, 1}, MatchCase{{"5", "9", "9", "9"}, 2},
        MatchCase{{"1", "2", "3", "4"}, 0}, MatchCase{{" 1", "2.0", "3.4", "3.5"}, 0},
        MatchCase{{"5", "6", "9", "9"}, std::nullopt}, MatchCase{{"7", "7", "7", "7"}, std::nullopt},
        MatchCase{{"1", "2", "3", "x"}, std::nullopt}, MatchCase{{"", "", "", ""}, std::nullopt}));

TEST(MatchTileset, TakesTheLastOfEqualEntriesAndLooksOnlyAtEntries)
{
    const auto twins = catalogueOf({{"A", OneToFour}, {"B", {5, 6, 7, 8}}, {"A again", OneToFour}});
    // Entries 0 and 2 both match, and the higher index, 2, is returned.
    EXPECT_EQ(MatchTileset(twins, {"1", "2", "3", "4"}), 2);

    // The zero rows after the last entry are no entries, and an empty box
    // is no zero.
    EXPECT_EQ(MatchTileset(twins, {"0", "0", "0", "0"}), std::nullopt);
    // A real entry of four zeros matches four "0" boxes, but an empty box reads as no number, so
    // it matches nothing.
    EXPECT_EQ(MatchTileset(catalogueOf({{"Zero", {}}}), {"0", "0", "0", "0"}), 0);
    EXPECT_EQ(MatchTileset(catalogueOf({{"Zero", {}}}), {"0", "0", "", "0"}), std::nullopt);
}

} // namespace
