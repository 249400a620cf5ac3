// The document's rules, steps and announcements, without a window: every
// change goes in through a method, and what changed comes out through a
// signal that carries it.

#include "mapbytes.h"
#include "mapdocument.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace mobrex {
namespace {

// Two entries with numbers and the last one, whose numbers are typed.
TilesetCatalogue threeTilesets()
{
    TilesetCatalogue c;
    c.names = QStringList{"A", "B", "C"};
    // Entries 1 and 2 both begin with 5, so an opened map's entry has to be chosen by all four
    // numbers.
    c.table[0] = {1, 2, 3, 4};
    c.table[1] = {5, 6, 7, 8};
    c.table[2] = {5, 9, 9, 9};
    return c;
}

class Document : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The catalogue goes in before start(), which begins the history with no step and no file
        // name, so the start map already has entry 0's tile texts.
        doc.setTilesets(threeTilesets());
        doc.start();
    }

    // Ctrl + left button on cell (x, y) as the grid widget does it.
    void placeFlags(std::initializer_list<std::pair<int, int>> cells)
    {
        // All the clicks form one stroke, so however many flags are laid they make at most one
        // step.
        doc.beginStroke();
        for (auto [x, y] : cells) {
            doc.placeFlag(x, y);
            // After each click, limitFlagNr then settleFlags run in the same order the grid widget
            // uses.
            doc.limitFlagNr();
            doc.settleFlags();
        }
        doc.endStroke();
    }

    QString writeMap(const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir(dir.path()).filePath(name);
        QFile file(path);
        // A write that cannot open is recorded as a failure, and the path is still returned so the
        // test goes on.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // A map of n flags on (1, 1), (2, 2), ..., tiles 5 6 7 8 and view
    // distance 60.
    static QByteArray mapBytes(int n)
    {
        // The buffer is 548 bytes plus 8 per flag: n = 3 gives 572 bytes, and two flags give 564,
        // the size the save test expects.
        MapBytes m(548 + 8 * n);
        m.f32(0, 1).i16(14, 60).f32(16, 8).i16(548, 200).i16(554, int16_t(n - 1));
        m.i16(20, 5).i16(22, 6).i16(24, 7).i16(26, 8);
        // Flag j goes on (j + 1, j + 1), so flag j of this map never sits on the cross at (0, 0).
        for (int j = 0; j < n; ++j)
            m.flag(j, j + 1, j + 1);
        return m.data;
    }

    // The directory lives as long as the fixture, so every written map is removed after each test.
    QTemporaryDir dir;
    MapDocument doc;
};

struct RuleCase
{
    // The name is also the instance's test name, through the generator passed to
    // INSTANTIATE_TEST_SUITE_P.
    const char *name;
    std::function<void(MapDocument &)> act;
    std::function<int(const MapState &)> value;
    int expected;
};

class SetterRules : public Document, public ::testing::WithParamInterface<RuleCase>
{
};

TEST_P(SetterRules, HoldTheValueAsTheWindowWould)
{
    // act runs through the public setters only, and value reads back the one field the rule
    // governs.
    GetParam().act(doc);
    EXPECT_EQ(GetParam().value(doc.state()), GetParam().expected);
}

// Worked examples of the rules: 360 and -5 are held as 0. With race height 5, an extra of -10 is
// held at -4, and lowering the race height to 4 raises that -4 to -3. A ground type of 7 gives 0,
// not the 2 set before it. The colour (300, -1, 16) keeps its low eight bits, (44, 255, 16),
// packed here as 44255016.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetterRules,
    ::testing::Values(
        RuleCase{"angle_360_wraps", [](MapDocument &d) { d.setSetting(Setting::Angle, 360); }, [](const MapState &s) { return s.angle; }, 0},
        RuleCase{"angle_below_0", [](MapDocument &d) { d.setSetting(Setting::Angle, -5); }, [](const MapState &s) { return s.angle; }, 0},
        RuleCase{"extra_height_bound", [](MapDocument &d) { d.setSetting(Setting::RaceHeight, 5); d.setSetting(Setting::MatrixHeightExtra, -10); },
                 [](const MapState &s) { return s.matrixHeightExtra; }, -4},
        RuleCase{"race_height_raises_the_extra", [](MapDocument &d) { d.setSetting(Setting::RaceHeight, 5); d.setSetting(Setting::MatrixHeightExtra, -4); d.setSetting(Setting::RaceHeight, 4); },
                 [](const MapState &s) { return s.matrixHeightExtra; }, -3},
        RuleCase{"race_height_top", [](MapDocument &d) { d.setSetting(Setting::RaceHeight, 70000); }, [](const MapState &s) { return s.raceHeight; }, 1000},
        RuleCase{"view_distance", [](MapDocument &d) { d.setSetting(Setting::ViewDistance, 1); }, [](const MapState &s) { return s.viewDistance; }, 10},
        RuleCase{"car_distance", [](MapDocument &d) { d.setSetting(Setting::CarDistance, 99); }, [](const MapState &s) { return s.carDistance; }, 50},
        RuleCase{"screen_size", [](MapDocument &d) { d.setSetting(Setting::ScreenSize, 1000); }, [](const MapState &s) { return s.screenSize; }, 200},
        RuleCase{"ground_type_without_a_name", [](MapDocument &d) { d.setSetting(Setting::GroundType, 2); d.setSetting(Setting::GroundType, 7); },
                 [](const MapState &s) { return s.groundType; }, 0},
        RuleCase{"colour_keeps_the_low_eight_bits", [](MapDocument &d) { d.setBackgroundColor(300, -1, 16); },
                 [](const MapState &s) { return s.backgroundColor[0] * 1000000 + s.backgroundColor[1] * 1000 + s.backgroundColor[2]; },
                 44255016}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Document, TheCurrentFlagStaysAtMostOnePastTheLastAndIsAnnouncedEvenUnchanged)
{
    // Flags 0, 1 and 2 lie at (1, 1), (2, 1) and (3, 1), so one past the last is 3.
    placeFlags({{1, 1}, {2, 1}, {3, 1}});
    QSignalSpy announced(&doc, &MapDocument::currentFlagChanged);
    const int steps = doc.stepCount();
    // 10 is held at 3 and announced once.
    doc.setCurrentFlag(10);
    ASSERT_EQ(announced.size(), 1);
    const auto flags = announced[0][0].value<FlagStatus>();
    EXPECT_EQ(flags.current, 3);
    EXPECT_EQ(doc.grid().GetFlagNr(), 3);
    doc.setCurrentFlag(1);
    // Setting the same number twice still gives one announcement each, three in all; the last
    // carries flag 1's x, 2.0.
    doc.setCurrentFlag(1);
    EXPECT_EQ(announced.size(), 3);
    EXPECT_EQ(announced[2][0].value<FlagStatus>().x, 2.0f);
    EXPECT_EQ(doc.stepCount(), steps) << "picking a flag is no step";
}

TEST_F(Document, SettlingTheFlagsClosesTheGapOfADeletedFlagAndSaysWhatTheLabelsShow)
{
    placeFlags({{1, 1}, {2, 2}, {3, 3}});
    // Flag 1 (at (2, 2)) is made current, so the click on the cross below deletes that flag.
    doc.setCurrentFlag(1);
    QSignalSpy counted(&doc, &MapDocument::flagsCounted);
    doc.beginStroke();
    ASSERT_TRUE(doc.placeFlag(0, 0)); // on the cross: deletes flag 1
    doc.settleFlags();
    doc.endStroke();
    ASSERT_EQ(counted.size(), 1);
    const auto flags = counted[0][0].value<FlagStatus>();
    // The table closes up: count 2, current still 1, and flag 1 is now the one that stood at (3,
    // 3).
    EXPECT_EQ(flags.count, 2);
    EXPECT_EQ(flags.current, 1) << "still naming the flag after the deleted one";
    EXPECT_EQ(flags.x, 3.0f);
    EXPECT_EQ(doc.grid().flags()[1], (Flag{3, 3}));
}

TEST_F(Document, ChangesOfOneValueInOneGestureMergeAndABackAndForthLeavesNoStep)
{
    const MapDocument &stack = doc;
    doc.beginGesture();
    // Fifty screen sizes from 199 down to 150 in one gesture merge into one step.
    for (int size = 199; size >= 150; --size)
        doc.setSetting(Setting::ScreenSize, size);
    doc.setSetting(Setting::Angle, 10); // another value: a step of its own
    EXPECT_EQ(stack.stepCount(), 2);

    doc.beginGesture(); // a new gesture ends the last one
    // This gesture ends at 150, the value it began with, so it adds no step.
    doc.setSetting(Setting::ScreenSize, 160);
    doc.setSetting(Setting::ScreenSize, 150);
    EXPECT_EQ(stack.stepCount(), 2) << "a gesture that ends where it began";

    doc.endGesture();
    EXPECT_FALSE(doc.inGesture());
    doc.setSetting(Setting::ScreenSize, 140);
    doc.setSetting(Setting::ScreenSize, 130);
    EXPECT_EQ(stack.stepCount(), 4) << "without a gesture every change is a step";
    // The first two undos take back 130 and 140; the third takes back the angle step and leaves
    // 150; the fourth takes back the merged step and gives the start value 200.
    doc.undo();
    doc.undo();
    doc.undo();
    EXPECT_EQ(doc.state().screenSize, 150);
    doc.undo();
    EXPECT_EQ(doc.state().screenSize, 200);
}

TEST_F(Document, AColourPickedInOneGestureIsOneStep)
{
    doc.beginGesture();
    // The three channel changes of one pick merge into one step, and undo restores the start
    // colour (0, 0, 0).
    doc.setBackgroundColor(0x12, 0, 0);
    doc.setBackgroundColor(0x12, 0x34, 0);
    doc.setBackgroundColor(0x12, 0x34, 0x56);
    doc.endGesture();
    EXPECT_EQ(doc.stepCount(), 1);
    doc.undo();
    EXPECT_EQ(doc.state().backgroundColor, (std::array<int16_t, 3>{0, 0, 0}));
}

TEST_F(Document, AStrokeIsOneStepOnlyWhenASaveWouldWriteOtherBytes)
{
    const MapDocument &stack = doc;
    doc.beginStroke();
    for (int x = 0; x < 16; ++x)
        doc.paintCell(x, 3, 1);
    doc.endStroke();
    EXPECT_EQ(stack.stepCount(), 1);

    doc.beginStroke();
    // This stroke only moves the current flag to 0 and repaints (0, 3) with the 1 it already
    // holds, so a save would write the same bytes and no step is added.
    doc.setFlagNr(0);
    doc.paintCell(0, 3, 1);
    doc.endStroke();
    EXPECT_EQ(stack.stepCount(), 1);

    // Undo and redo of the first stroke show on (7, 3), a cell that only that stroke painted.
    doc.undo();
    EXPECT_EQ(doc.grid().GetTile(7, 3), 0);
    doc.redo();
    EXPECT_EQ(doc.grid().GetTile(7, 3), 1);
}

TEST_F(Document, ValuesChangedCarriesTheHeldValues)
{
    QSignalSpy changed(&doc, &MapDocument::valuesChanged);
    // 360 is held as 0, the map's angle already, so neither call announces anything.
    doc.setSetting(Setting::Angle, 360);
    doc.setSetting(Setting::Angle, 0); // the same value: nothing to say
    ASSERT_EQ(changed.size(), 0) << "360 is held as 0, which the map had";
    // 200 is held at 144, and the signal carries the held value, not the one asked for.
    doc.setSetting(Setting::ViewDistance, 200);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].value<MapState>().viewDistance, 144);
}

// Undo, redo, new, open and the start all reach whoever shows the map by
// the same signal, with the flag table closed.
TEST_F(Document, EveryWholeReplacementIsAnnouncedWithItsState)
{
    QSignalSpy replaced(&doc, &MapDocument::replaced);
    // Laying flags and setting the view distance are ordinary changes, not replacements, so only
    // undo, redo and newMap below count: three in all.
    placeFlags({{1, 1}, {2, 2}});
    doc.setSetting(Setting::ViewDistance, 50);
    doc.undo();
    doc.redo();
    doc.newMap();
    ASSERT_EQ(replaced.size(), 3);
    // Undo gives the start map's view distance, 30, and redo gives the 50 set just above.
    EXPECT_EQ(replaced[0][0].value<MapState>().viewDistance, 30);
    EXPECT_EQ(replaced[1][0].value<MapState>().viewDistance, 50);
    EXPECT_EQ(replaced[2][0].value<MapState>(), doc.state());
    EXPECT_EQ(doc.state().tileTexts[0], QStringLiteral("1")) << "entry 0's numbers";

    const QString path = writeMap("Race3.Map", mapBytes(3));
    ASSERT_TRUE(doc.open(path).opened);
    ASSERT_EQ(replaced.size(), 4);
    const auto opened = replaced[3][0].value<MapState>();
    EXPECT_EQ(opened.viewDistance, 60);
    // The map's tiles 5 6 7 8 match entry 1 only, even though entry 2 also begins with 5.
    EXPECT_EQ(opened.tilesetEntry, 1) << "the entry of its numbers";
    EXPECT_EQ(doc.fileName(), path);

    doc.start();
    EXPECT_EQ(replaced.size(), 5);
    // start() resets the history to no steps and clears the file name, and it is itself announced
    // as a replacement.
    EXPECT_EQ(doc.stepCount(), 0) << "the start of the history";
    EXPECT_TRUE(doc.fileName().isEmpty());
}

TEST_F(Document, AnOpenIsOneStepWithItsFileNameAndAFileThatCannotBeReadChangesNothing)
{
    const QString first = writeMap("Race3.Map", mapBytes(3));
    const QString second = writeMap("Race5.Map", mapBytes(5));
    // Opening as the start adds no step and leaves the document unmodified; a plain open is one
    // step that undo takes back, file name included.
    ASSERT_TRUE(doc.openAsStart(first).opened);
    EXPECT_EQ(doc.stepCount(), 0);
    EXPECT_FALSE(doc.isModified());
    ASSERT_TRUE(doc.open(second).opened);
    EXPECT_EQ(doc.stepCount(), 1);
    doc.undo();
    EXPECT_EQ(doc.fileName(), first);
    // Only flags 0 to 2 exist in the three-flag map, so slot 3 holds a default Flag.
    EXPECT_EQ(doc.grid().flags()[3], Flag{}) << "the map of three flags again";

    const MapState before = doc.state();
    QSignalSpy replaced(&doc, &MapDocument::replaced);
    // A file that cannot be read is not opened, is named in the error, and leaves the state, file
    // name and signals untouched.
    const MapDocument::OpenResult missing = doc.open(QDir(dir.path()).filePath("Race404.Map"));
    EXPECT_FALSE(missing.opened);
    EXPECT_TRUE(missing.errorString.contains("Race404.Map"));
    EXPECT_EQ(doc.state(), before);
    EXPECT_EQ(doc.fileName(), first);
    EXPECT_EQ(replaced.size(), 0);
}

// No change of the map goes around the history: a grid operation outside
// a stroke is a step of its own, announced once, and undo takes it back.
TEST_F(Document, GridOperationsOutsideAStrokeAreOneStepAndOneSignalEach)
{
    QSignalSpy changed(&doc, &MapDocument::changed);
    const struct
    {
        const char *name;
        std::function<void()> edit;
    } edits[] = {
        {"setTile", [&] { doc.setTile(3, 4, 2); }},
        {"setFlagX", [&] { int16_t nr = 0; doc.setFlagX(nr, 5); }},
        {"setFlagY", [&] { int16_t nr = 0; doc.setFlagY(nr, 6); }},
        {"paintCell", [&] { doc.paintCell(7, 7, -1); }},
        {"placeFlag", [&] { doc.placeFlag(8, 8); }},
        {"clearGrid", [&] { doc.clearGrid(); }},
    };
    // Each edit must add exactly one step and one changed() signal, and undo must restore every
    // saved value. Redo then puts the edit back so the next one builds on it, which leaves
    // clearGrid, the last, in force.
    for (const auto &e : edits) {
        const MapState before = doc.state();
        const int steps = doc.stepCount();
        changed.clear();
        e.edit();
        EXPECT_EQ(doc.stepCount(), steps + 1) << e.name;
        EXPECT_EQ(changed.size(), 1) << e.name;
        doc.undo();
        EXPECT_TRUE(doc.state().savesSameAs(before)) << e.name;
        doc.redo();
    }
    EXPECT_EQ(doc.grid().GetTile(3, 4), 0) << "cleared at the end";

    // The current flag rides along and is announced; no step.
    QSignalSpy current(&doc, &MapDocument::currentFlagChanged);
    const int steps = doc.stepCount();
    // -3 is held at 0 and announced, with no step. countFlags gives 0 because clearGrid removed
    // every flag.
    doc.setFlagNr(-3);
    EXPECT_EQ(doc.grid().GetFlagNr(), 0);
    EXPECT_EQ(current.size(), 1);
    EXPECT_EQ(doc.countFlags(), 0);
    EXPECT_EQ(doc.stepCount(), steps);
}

// Whatever moves the history, the map shown follows: the document speaks
// from the stack's own index, and says changed() once per operation.
TEST_F(Document, UndoAnnouncesTheMapOnceWithItsFlags)
{
    placeFlags({{1, 1}, {2, 2}});
    QSignalSpy replaced(&doc, &MapDocument::replaced);
    QSignalSpy counted(&doc, &MapDocument::flagsCounted);
    QSignalSpy changed(&doc, &MapDocument::changed);
    // Undoing the flag stroke gives exactly one signal of each kind, and the count it reports is
    // 0.
    doc.undo();
    ASSERT_EQ(replaced.size(), 1);
    ASSERT_EQ(counted.size(), 1);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(counted[0][0].value<FlagStatus>().count, 0);
}

TEST_F(Document, ASaveMarksTheCleanStateAndARefusedTileTextSaysWhy)
{
    placeFlags({{1, 1}, {2, 2}});
    EXPECT_TRUE(doc.isModified());
    const QString path = QDir(dir.path()).filePath("Race1.Map");
    // An empty string means the save succeeded. The file is 548 + 8 × 2 = 564 bytes for the two
    // flags, and the saved state becomes the clean one.
    EXPECT_EQ(doc.save(path), QString());
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(QFile(path).size(), 564);

    doc.selectTileset(2);
    // Entry 2 takes typed numbers, so the text "x" can be held, but a save refuses it, quotes it
    // in the error and leaves the document modified.
    doc.setTileText(1, QStringLiteral("x"));
    const QString error = doc.save(path);
    EXPECT_TRUE(error.contains(QStringLiteral("\"x\""))) << error.toStdString();
    EXPECT_TRUE(doc.isModified());
}

} // namespace
} // namespace mobrex
