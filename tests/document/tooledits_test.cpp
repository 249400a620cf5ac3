// The tools' edits of the grid through the document: each one step that
// undo takes back whole, announced as it happens, none when nothing changed.
#include "cellshapes.h"
#include "mapdocument.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace mobrex {
namespace {

// Each test starts from a started document holding three flags, at (1, 1), (2, 1) and (3, 1), with
// flag 1 as the current flag.
class ToolEdits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doc.start();
        // All three placements happen inside one stroke, so together they add one step, and every
        // case's undo stops short of them.
        doc.beginStroke();
        for (auto [x, y] : {std::pair{1, 1}, {2, 1}, {3, 1}}) {
            doc.placeFlag(x, y);
            doc.settleFlags();
        }
        doc.endStroke();
        doc.setCurrentFlag(1);
    }

    MapDocument doc;
};

struct EditCase
{
    const char *name;
    std::function<bool(MapDocument &)> edit; // true when it should change the map
};

TEST_F(ToolEdits, EachIsOneStepAnnouncedOnceAndUndoneWhole)
{
    using Edit = MapGrid::RouteEdit;
    using Region = MapGrid::RegionEdit;
    const EditCase cases[] = {
        {"rectangle", [](MapDocument &d) { return d.paintCells(CellShapes::rectangle({0, 0}, {15, 15}), 1, "R"); }},
        {"same value", [](MapDocument &d) { return d.paintCells(CellShapes::rectangle({5, 5}, {5, 5}), 0, "R"); }},
        {"insert", [](MapDocument &d) { return d.insertFlag(9, 9) == Edit::Changed; }},
        {"insert refused", [](MapDocument &d) { return d.insertFlag(0, 0) == Edit::Changed; }},
        {"move", [](MapDocument &d) { return d.moveFlag(2, 9, 9) == Edit::Changed; }},
        {"move refused", [](MapDocument &d) { return d.moveFlag(2, 2, 1) == Edit::Changed; }},
        {"delete", [](MapDocument &d) { return d.deleteFlagAt(2, 1) == Edit::Changed; }},
        {"delete nothing", [](MapDocument &d) { return d.deleteFlagAt(9, 9) == Edit::Changed; }},
        {"reverse", [](MapDocument &d) { return d.reverseRoute(); }},
        {"insert between", [](MapDocument &d) { return d.insertFlagAt(1, 9, 9) == Edit::Changed; }},
        {"move cells", [](MapDocument &d) { return d.moveRegion({1, 1, 3, 1}, {0, 2}) == Region::Changed; }},
        {"move refused", [](MapDocument &d) { return d.moveRegion({1, 1, 1, 1}, {-1, -1}) == Region::Changed; }},
        {"rotate", [](MapDocument &d) { return d.turnRegion({1, 1, 3, 1}, CellBlock::Turn::RotateClockwise) == Region::Changed; }},
        {"flip zeros", [](MapDocument &d) { return d.turnRegion({5, 5, 2, 2}, CellBlock::Turn::FlipTopBottom) == Region::Changed; }},
        {"paste", [](MapDocument &d) { return d.placeCells({14, 14}, *CellBlock::fromText("1 1 1\n1 1 1\n")); }},
        {"paste zeros", [](MapDocument &d) { return d.placeCells({5, 5}, *CellBlock::fromText("0 0\n")); }},
    };
    // The expected results line up with cases by index; the size check below keeps both lists the
    // same length when a case is added.
    const bool changes[] = {true, false, true, false, true, false, true, false, true,
                            true, true, false, true, false, true, false};
    ASSERT_EQ(std::size(changes), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        // The snapshot and both spies are taken fresh for each case, so the counts belong to that
        // one edit alone.
        const MapState before = doc.state();
        const int steps = doc.stepIndex();
        QSignalSpy drawn(&doc, &MapDocument::gridEdited);
        QSignalSpy counted(&doc, &MapDocument::flagsCounted);
        EXPECT_EQ(cases[i].edit(doc), changes[i]);
        // An edit that changes the map adds exactly one step, and an edit that changes nothing
        // adds none.
        EXPECT_EQ(doc.stepIndex(), steps + (changes[i] ? 1 : 0));
        EXPECT_EQ(drawn.size(), changes[i] ? 1 : 0);
        EXPECT_EQ(counted.size(), changes[i] ? 1 : 0);
        if (!changes[i]) {
            // The whole state is compared here, not only the grid, so an edit that changes nothing
            // must also leave the settings untouched.
            EXPECT_EQ(doc.state(), before);
            continue;
        }
        ASSERT_FALSE(doc.state().savesSameAs(before));
        // Undo, redo, then undo again returns the document to its SetUp state, so each case starts
        // from the same map. Example: the rectangle case paints all 256 cells, and the last undo
        // clears them before the same-value case runs.
        doc.undo();
        EXPECT_EQ(doc.state().grid, before.grid) << "the current flag as it was, too";
        doc.redo();
        EXPECT_FALSE(doc.state().savesSameAs(before));
        doc.undo();
    }
}

TEST_F(ToolEdits, ACancelledStrokePutsTheGridBackAndLeavesNoStep)
{
    const MapState before = doc.state();
    const int steps = doc.stepCount();
    doc.beginStroke();
    doc.paintCell(4, 4, 1);
    doc.placeFlag(5, 5);
    // The spy is made after the stroke's edits, so it counts only the single redraw that the
    // cancel announces.
    QSignalSpy drawn(&doc, &MapDocument::gridEdited);
    doc.cancelStroke();
    EXPECT_EQ(drawn.size(), 1);
    EXPECT_EQ(doc.state().grid, before.grid);
    // Ending the stroke after it was cancelled must add no step.
    doc.endStroke();
    EXPECT_EQ(doc.stepCount(), steps);
}

} // namespace
} // namespace mobrex
