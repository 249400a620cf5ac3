// The document's rules and steps, without a window.

#include "mapdocument.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace mobrex {
namespace {

TEST(MapDocumentTest, SettersApplyTheRulesOfTheMap)
{
    MapDocument doc;
    doc.setAngle(360);
    EXPECT_EQ(doc.state().angle, 0);
    doc.setRaceHeight(5);
    doc.setMatrixHeightExtra(-10);
    EXPECT_EQ(doc.state().matrixHeightExtra, -4);
    doc.setRaceHeight(4);
    EXPECT_EQ(doc.state().matrixHeightExtra, -3) << "race height plus extra stays 1 or more";
    doc.setBackgroundColour(300, -1, 16);
    EXPECT_EQ(doc.state().backgroundColour, (std::array<int16_t, 3>{44, 255, 16}));
    doc.setViewDistance(1);
    doc.setCarDistance(99);
    doc.setScreenSize(1000);
    doc.setGroundType(7);
    EXPECT_EQ(doc.state().viewDistance, 10);
    EXPECT_EQ(doc.state().carDistance, 50);
    EXPECT_EQ(doc.state().screenSize, 200);
    EXPECT_EQ(doc.state().groundType, 0);

    for (int x = 1; x <= 3; ++x)
        doc.grid().PlaceFlag(x, 1);
    doc.setCurrentFlag(10);
    EXPECT_EQ(doc.grid().GetFlagNr(), 3) << "one past the last flag";
}

TEST(MapDocumentTest, ChangesOfOneValueInOneGestureMergeAndABackAndForthLeavesNoStep)
{
    MapDocument doc;
    QUndoStack &stack = *doc.undoStack();
    doc.setGesture(1);
    for (int size = 199; size >= 150; --size)
        doc.setScreenSize(size);
    doc.setAngle(10); // another value: a step of its own
    EXPECT_EQ(stack.count(), 2);

    doc.setGesture(2);
    doc.setScreenSize(160);
    doc.setScreenSize(150);
    EXPECT_EQ(stack.count(), 2) << "a gesture that ends where it began";

    doc.setGesture(0);
    doc.setScreenSize(140);
    doc.setScreenSize(130);
    EXPECT_EQ(stack.count(), 4) << "without a gesture every change is a step";
    doc.undo();
    doc.undo();
    doc.undo();
    EXPECT_EQ(doc.state().screenSize, 150);
    doc.undo();
    EXPECT_EQ(doc.state().screenSize, 200);
}

TEST(MapDocumentTest, AStrokeIsOneStepOnlyWhenASaveWouldWriteOtherBytes)
{
    MapDocument doc;
    QUndoStack &stack = *doc.undoStack();
    doc.beginStroke();
    for (int x = 0; x < 16; ++x)
        doc.grid().PaintCell(x, 3, 1);
    doc.endStroke();
    EXPECT_EQ(stack.count(), 1);

    doc.beginStroke();
    doc.grid().setflagnr(0);
    doc.grid().PaintCell(0, 3, 1);
    doc.endStroke();
    EXPECT_EQ(stack.count(), 1);

    doc.undo();
    EXPECT_EQ(doc.grid().GetTile(7, 3), 0);
    doc.redo();
    EXPECT_EQ(doc.grid().GetTile(7, 3), 1);
}

} // namespace
} // namespace mobrex
