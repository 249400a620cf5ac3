// mobrex-map transform: the whole map mirrored, turned or shifted as the
// editor's region edits do it, every other byte kept; the editor's
// refusals as exit status 1 with nothing written; bad usage as 2.

#include "clitest.h"
#include "mapgrid.h"

#include <gtest/gtest.h>

#include <functional>

namespace mobrex {
namespace {

using clitest::Folder;
using clitest::runHere;
using clitest::validMap;

// Three flags on (1, 0), (2, 0), (3, 0) and a few cells, one of a value
// the palette has no colour for, none in column 0 or row 15.
MapBytes someMap()
{
    // validMap(3) supplies the three flags, and the chained cell(x, y, value) calls add a 1 at (1,
    // 2), a -1 at (4, 9) and a 7 at (15, 14). A shift of (1, 0) therefore pushes the 7 out of
    // column 15, while a shift of (0, 1) keeps every cell on the grid.
    MapBytes map = validMap(3);
    map.cell(1, 2, 1).cell(4, 9, -1).cell(15, 14, 7);
    return map;
}

MapFile readBack(const QString &file)
{
    // The file is read from its bytes and its own name. A failed read is recorded as a test
    // failure and gives back a default MapFile, so the comparisons that follow still run and fail
    // visibly.
    const MapFileResult read = ReadMapFile(Folder::contents(file), file);
    EXPECT_TRUE(read) << read.errorString.toStdString();
    return read ? *read.map : MapFile{};
}

struct TransformCase
{
    // These are the arguments after "-o out". One case uses the "--rotate=value" form, so both
    // option syntaxes are exercised.
    QStringList options;
    // A cell of someMap() and where it lands, to pin the direction.
    QPoint from, to;
    // The editor's own grid operation for the same transform, applied to the input's grid to build
    // the expected result.
    std::function<void(MapGrid &)> edit;
};

TEST(Transform, MovesTheGridAndItsFlagsAsTheEditorDoesAndKeepsEveryOtherByte)
{
    using Turn = CellBlock::Turn;
    // A worked example for the 1 at (1, 2): left-right maps x to 15 - x, giving (14, 2);
    // top-bottom gives (1, 13); clockwise sends (x, y) to (15 - y, x), giving (13, 1);
    // counter-clockwise sends it to (y, 15 - x), giving (2, 14).
    const TransformCase cases[] = {
        {{"--flip", "left-right"}, {1, 2}, {14, 2}, [](MapGrid &g) { g.turnRegion(MapGrid::wholeGrid(), Turn::FlipLeftRight); }},
        {{"--flip", "top-bottom"}, {1, 2}, {1, 13}, [](MapGrid &g) { g.turnRegion(MapGrid::wholeGrid(), Turn::FlipTopBottom); }},
        {{"--rotate", "clockwise"}, {1, 2}, {13, 1}, [](MapGrid &g) { g.turnRegion(MapGrid::wholeGrid(), Turn::RotateClockwise); }},
        {{"--rotate=counter-clockwise"}, {1, 2}, {2, 14}, [](MapGrid &g) { g.turnRegion(MapGrid::wholeGrid(), Turn::RotateCounterClockwise); }},
        {{"--shift", "0,1"}, {1, 2}, {1, 3}, [](MapGrid &g) { g.moveRegion(MapGrid::wholeGrid(), {0, 1}); }},
    };
    Folder folder;
    const QByteArray bytes = someMap().data;
    const QString in = folder.write(QStringLiteral("Race1.Map"), bytes);
    const MapFile before = readBack(in);
    for (const TransformCase &c : cases) {
        SCOPED_TRACE(c.options.join(QLatin1Char(' ')).toStdString());
        // Every case writes to the same output path, so each run replaces the file left by the one
        // before.
        const QString out = folder.path(QStringLiteral("Out.Map"));
        const clitest::Run run = runHere(QStringList{QStringLiteral("transform"), in, QStringLiteral("-o"), out} + c.options);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty());
        const MapFile after = readBack(out);
        // The landing cell pins the direction, since flips and rotations the wrong way round would
        // leave this cell without the 1.
        EXPECT_EQ(after.cells[c.to.x()][c.to.y()], 1);
        MapGrid expected = MapGrid::fromMap(before);
        c.edit(expected);
        // Equality of the grids covers the cells and the flags in their table order.
        EXPECT_EQ(MapGrid::fromMap(after), expected) << "the cells and the flags, in their order";
        const QByteArray written = Folder::contents(out);
        // A transform changes no length. The bytes before the cells and the 8 bytes from
        // MapLayout::ScreenSize must match the input byte for byte.
        ASSERT_EQ(written.size(), bytes.size());
        EXPECT_EQ(written.left(MapLayout::Cells), bytes.left(MapLayout::Cells)) << "the settings and tiles";
        EXPECT_EQ(written.mid(MapLayout::ScreenSize, 8), bytes.mid(MapLayout::ScreenSize, 8));
    }
}

TEST(Transform, RefusesWhatTheEditorRefusesWithStatus1AndWritesNothing)
{
    const struct
    {
        QStringList options;
        QString says;
    } cases[] = {
        {{"--shift", "-1,0"}, "(0, 0)"},              // flag 0 from (1, 0) onto the cross
        {{"--shift", "0,-1"}, "leave the grid"},      // the flags in row 0
        {{"--shift", "1,0"}, "leave the grid"},       // the 7 in column 15
    };
    Folder folder;
    const QString in = folder.write(QStringLiteral("Race1.Map"), someMap().data);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options.join(QLatin1Char(' ')).toStdString());
        const QString out = folder.path(QStringLiteral("Out.Map"));
        const clitest::Run run = runHere(QStringList{QStringLiteral("transform"), in, QStringLiteral("-o"), out} + c.options);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("nothing written")));
        // A refusal leaves no partial output behind.
        EXPECT_FALSE(QFile::exists(out));
    }
}

TEST(Transform, BadUsageIsStatus2)
{
    Folder folder;
    const QString in = folder.write(QStringLiteral("Race1.Map"), someMap().data);
    const QString out = folder.path(QStringLiteral("Out.Map"));
    // The bad forms are: no transform, two transforms at once, an unknown flip or rotate value, a
    // shift with one or three numbers, and a shift that is not numeric.
    const QStringList bad[] = {
        {},
        {"--flip", "left-right", "--rotate", "clockwise"},
        {"--flip", "sideways"},
        {"--rotate", "180"},
        {"--shift", "1"},
        {"--shift", "1,2,3"},
        {"--shift", "a,b"},
    };
    for (const QStringList &options : bad) {
        SCOPED_TRACE(options.join(QLatin1Char(' ')).toStdString());
        const clitest::Run run = runHere(QStringList{QStringLiteral("transform"), in, QStringLiteral("-o"), out} + options);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("mobrex-map transform: "))) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
    // Valid options with no -o is also a usage error.
    EXPECT_EQ(runHere(QStringList{QStringLiteral("transform"), in, QStringLiteral("--flip"), QStringLiteral("top-bottom")}).status, 2)
        << "no output named";
}

} // namespace
} // namespace mobrex
