// The grid's tools through the window, with real mouse and key events: each
// gesture one undo step, Escape dropping a drag, the tools' keys left to a
// tile box that takes typing, the route drawn over the grid only when
// asked for, never into its picture, and the Route tool's word on what a
// click would insert.

#include "toolstest.h"
#include "toolregistry.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QUndoStack>

#include <algorithm>
#include <functional>

namespace mobrex::test {
namespace {

using Route = std::vector<std::pair<int, int>>;

TEST_F(Tools, TheWindowStartsWithThePenAndTheRouteHiddenAndShowsTheGridsPictureAlone)
{
    EXPECT_EQ(grid->tool(), QStringLiteral("pen"));
    EXPECT_TRUE(toolbar(*form).toolAction(QStringLiteral("pen"))->isChecked());
    EXPECT_FALSE(toolbar(*form).showRouteAction()->isChecked());
    for (const ToolRegistry::Entry &tool : ToolRegistry::tools())
        EXPECT_TRUE(toolbar(*form).toolAction(tool.key)->toolTip().contains(QStringLiteral("(%1)").arg(tool.letter)));
    placeFlag(3, 3);
    placeFlag(5, 3);
    placeFlag(5, 8);
    EXPECT_EQ(grid->shownPicture(), GridPicture::render(model())) << "pixel for pixel the grid's own picture";
}

TEST_F(Tools, ShowRouteDrawsOverThePictureNeverIntoIt)
{
    placeFlag(3, 3);
    placeFlag(5, 3);
    placeFlag(5, 8);
    const QImage plain = GridPicture::render(model());
    const int steps = stack().stepCount();

    key(Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(toolbar(*form).showRouteAction()->isChecked());
    const QImage shown = grid->shownPicture();
    EXPECT_NE(shown, plain);
    EXPECT_EQ(grid->picture(), plain) << "the grid's picture itself is untouched";
    // The line from flag 0 to flag 1, with its arrowhead, crosses cell (4, 3).
    const QRect between = GridPicture::cellSquare(4, 3);
    EXPECT_NE(shown.copy(between), plain.copy(between));
    bool yellow = false;
    for (int x = between.left(); x <= between.right(); ++x)
        for (int y = between.top(); y <= between.bottom(); ++y)
            yellow = yellow || shown.pixel(x, y) == qRgb(255, 255, 0);
    EXPECT_TRUE(yellow);
    EXPECT_EQ(stack().stepCount(), steps);

    key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(grid->shownPicture(), plain);
    key(Qt::Key_T); // the Route tool draws the route whatever the button says
    EXPECT_EQ(grid->shownPicture(), shown);
}

struct Gesture
{
    const char *name;
    Qt::Key key;
    std::function<void(Tools &)> act;
    std::function<bool(Tools &)> done;
};

TEST_F(Tools, EachToolsGestureIsOneUndoStep)
{
    const Gesture gestures[] = {
        {"rectangle", Qt::Key_R, [](Tools &t) { t.drag({2, 2}, {4, 3}); }, [](Tools &t) { return t.cellsWith(1) == 6; }},
        {"line", Qt::Key_L, [](Tools &t) { t.drag({0, 5}, {15, 5}, Qt::LeftButton, Qt::ShiftModifier); },
         [](Tools &t) { return t.cellsWith(-1) == 16; }},
        {"fill", Qt::Key_F, [](Tools &t) { t.clickCell({7, 7}); }, [](Tools &t) { return t.cellsWith(1) == 256; }},
        {"route", Qt::Key_T, [](Tools &t) { t.clickCell({3, 3}); }, [](Tools &t) { return t.route() == Route{{3, 3}}; }},
        // the press, the two moves and the cells the moves jumped over
        {"pen", Qt::Key_B, [](Tools &t) { t.drag({1, 1}, {1, 9}); }, [](Tools &t) { return t.cellsWith(1) == 9; }},
    };
    for (const Gesture &g : gestures) {
        SCOPED_TRACE(g.name);
        key(g.key);
        ASSERT_EQ(grid->tool(), QLatin1String(g.name));
        EXPECT_TRUE(toolbar(*form).toolAction(QLatin1String(g.name))->isChecked());
        const MapGrid before = model();
        const int steps = stack().stepIndex();
        g.act(*this);
        EXPECT_TRUE(g.done(*this));
        EXPECT_EQ(stack().stepIndex(), steps + 1);
        EXPECT_EQ(grid->picture(), GridPicture::render(model())) << "drawn as it is";
        click(*form, QStringLiteral("undo"));
        EXPECT_EQ(model(), before);
    }
}

TEST_F(Tools, AShapeOrFillThatChangesNothingMakesNoStepAndCtrlDoesNothing)
{
    key(Qt::Key_F);
    clickCell({4, 4}, Qt::RightButton); // 0 over 0
    key(Qt::Key_R);
    drag({1, 1}, {3, 3}, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(stack().stepCount(), 0);
    EXPECT_EQ(cellsWith(0), 256);
}

TEST_F(Tools, EscapeDropsADragLeavingTheMapAsItWas)
{
    for (Qt::Key tool : {Qt::Key_R, Qt::Key_L, Qt::Key_B}) {
        key(tool);
        press({2, 2});
        moveTo({3, 3});
        moveTo({6, 6});
        QTest::keyClick(grid, Qt::Key_Escape);
        moveTo({7, 7});
        release({7, 7});
        EXPECT_EQ(cellsWith(0), 256) << grid->tool().toStdString();
        EXPECT_EQ(stack().stepCount(), 0);
    }
    key(Qt::Key_T);
    clickCell({4, 4});
    press({4, 4});
    moveTo({8, 8});
    QTest::keyClick(grid, Qt::Key_Escape);
    release({8, 8});
    EXPECT_EQ(route(), (Route{{4, 4}}));
}

TEST_F(Tools, TheRouteToolInsertsPicksMovesAndDeletesEachAsOneStep)
{
    key(Qt::Key_T);
    for (QPoint c : {QPoint(1, 1), QPoint(2, 2), QPoint(3, 3)})
        clickCell(c);
    ASSERT_EQ(route(), (Route{{1, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(ui(*form).NoFlags->text(), QStringLiteral("Total Flags: 3"));

    clickCell({2, 2}); // picks flag 1: no step
    EXPECT_EQ(model().GetFlagNr(), 1);
    EXPECT_EQ(ui(*form).CurFlagSB->value(), 1);
    EXPECT_EQ(stack().stepCount(), 3);

    clickCell({9, 9}); // in front of the current flag, which it still names
    EXPECT_EQ(route(), (Route{{1, 1}, {9, 9}, {2, 2}, {3, 3}}));
    EXPECT_EQ(ui(*form).CurFlagNr->text(), QStringLiteral("Current Flag Nr.: 2"));

    drag({9, 9}, {9, 1}); // picks flag 1 and moves it
    EXPECT_EQ(route(), (Route{{1, 1}, {9, 1}, {2, 2}, {3, 3}}));
    drag({9, 1}, {2, 2}); // onto the next flag's cell: refused, said
    EXPECT_EQ(route(), (Route{{1, 1}, {9, 1}, {2, 2}, {3, 3}}));
    EXPECT_TRUE(statusText().contains(QStringLiteral("same cell"))) << statusText().toStdString();
    drag({9, 1}, {0, 0});
    EXPECT_TRUE(statusText().contains(QStringLiteral("(0, 0)")));

    clickCell({2, 2}, Qt::RightButton);
    EXPECT_EQ(route(), (Route{{1, 1}, {9, 1}, {3, 3}}));
    EXPECT_EQ(ui(*form).NoFlags->text(), QStringLiteral("Total Flags: 3"));

    key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(route(), (Route{{3, 3}, {9, 1}, {1, 1}}));
    EXPECT_EQ(stack().stepCount(), 7) << "three inserts, an insert, a move, a delete, the reversal";
    click(*form, QStringLiteral("undo"));
    EXPECT_EQ(route(), (Route{{1, 1}, {9, 1}, {3, 3}}));
    click(*form, QStringLiteral("undo"));
    EXPECT_EQ(route(), (Route{{1, 1}, {9, 1}, {2, 2}, {3, 3}}));
}

TEST_F(Tools, TheRouteToolRefusesTheCrossAndTheSixtyFifthFlagInWords)
{
    key(Qt::Key_T);
    clickCell({0, 0});
    EXPECT_TRUE(route().empty());
    EXPECT_TRUE(statusText().contains(QStringLiteral("(0, 0)")));
    for (int i = 0; i < 64; ++i)
        placeFlag(1 + i % 15, 1 + i / 15);
    ASSERT_EQ(route().size(), 64u);
    const int steps = stack().stepCount();
    clickCell({12, 12});
    EXPECT_EQ(route().size(), 64u);
    EXPECT_EQ(stack().stepCount(), steps);
    EXPECT_TRUE(statusText().contains(QStringLiteral("64 flags")));
}

// A drag of the Route tool names its flag by number: when the route changes
// between the press and the release, the release moves or inserts nothing
// (the flag of that number may be another one by then) and is no step.
struct RouteChange
{
    const char *name;
    QPoint pressed; // a flag's cell drags that flag; an empty cell inserts
    std::function<void(Tools &)> change;
    Route after;
    int stepsMoved; // by the change itself
};

TEST_F(Tools, ARouteChangedDuringADragDropsTheDrag)
{
    const RouteChange changes[] = {
        {"reversed", {1, 1}, [](Tools &t) { t.key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier); },
         {{3, 3}, {2, 2}, {1, 1}}, 1},
        {"undone", {1, 1}, [](Tools &t) { t.key(Qt::Key_Z, Qt::ControlModifier); }, {{1, 1}, {2, 2}}, -1},
        {"undone under an insert", {9, 9}, [](Tools &t) { t.key(Qt::Key_Z, Qt::ControlModifier); }, {{1, 1}, {2, 2}}, -1},
        {"opened", {2, 2}, [](Tools &t) { t.openMap(QStringLiteral("Race3.Map")); }, {{1, 1}, {2, 2}, {4, 4}}, 1},
    };
    key(Qt::Key_T);
    for (const RouteChange &c : changes) {
        SCOPED_TRACE(c.name);
        resetMap(*form);
        for (QPoint cell : {QPoint(1, 1), QPoint(2, 2), QPoint(3, 3)})
            clickCell(cell);
        // The opened file's flags, whose flag 1 stands where the press picks
        // flag 1 of the map on screen.
        writeFile(QStringLiteral("Race3.Map"), RaceMap(3).flag(2, 4, 4).bytes);
        const int steps = stack().stepIndex();

        press(c.pressed);
        moveTo({6, 6});
        c.change(*this);
        ASSERT_EQ(stack().stepIndex(), steps + c.stepsMoved);
        moveTo({7, 7});
        release({7, 7});

        EXPECT_EQ(route(), c.after);
        EXPECT_EQ(stack().stepIndex(), steps + c.stepsMoved) << "the release is no step";
        EXPECT_TRUE(statusText().contains(QStringLiteral("changed during the drag"))) << statusText().toStdString();
        clickCell({12, 3}); // the next gesture is a gesture of its own
        EXPECT_EQ(route().size(), c.after.size() + 1);
    }
}

TEST_F(Tools, TheToolsKeysAreTypingWhileATileBoxHasTheFocus)
{
    ui(*form).TilesetList->setCurrentIndex(2); // the entry whose numbers are typed: boxes shown
    QLineEdit *box = tileBoxes(*form)[0];
    box->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(box->hasFocus());
    const QString before = box->text();
    QTest::keyClick(box, Qt::Key_R);
    QTest::keyClick(box, Qt::Key_F);
    EXPECT_EQ(grid->tool(), QStringLiteral("pen"));
    EXPECT_EQ(box->text(), before + QStringLiteral("rf"));
    grid->setFocus();
    key(Qt::Key_F);
    EXPECT_EQ(grid->tool(), QStringLiteral("fill"));
}

TEST_F(Tools, ARouteDragFromALinesMiddleInsertsAFlagBetweenItsTwoFlags)
{
    key(Qt::Key_T);
    clickCell({2, 5});
    clickCell({8, 5});
    const int steps = stack().stepIndex();
    drag({5, 5}, {5, 8}); // the arrowhead lies in the middle of cell (5, 5)
    EXPECT_EQ(map(), "| 2,5 5,8 8,5");
    EXPECT_EQ(stack().stepIndex(), steps + 1);
    EXPECT_EQ(ui(*form).NoFlags->text(), QStringLiteral("Total Flags: 3"));

    // The middle of the line from (2, 5) to (5, 8) lies on the lines between
    // cells: the insert takes the cell of the release alone.
    const QPointF middle(80.5, 140.5);
    dragFrom(middle, {2, 5}); // onto the flag before: refused as an insert is
    EXPECT_TRUE(line().text().contains(QStringLiteral("same cell"))) << line().text().toStdString();
    dragFrom(middle, {0, 0});
    EXPECT_TRUE(line().text().contains(QStringLiteral("(0, 0)"))) << line().text().toStdString();
    EXPECT_EQ(map(), "| 2,5 5,8 8,5");
    EXPECT_EQ(stack().stepIndex(), steps + 1);
    dragFrom(middle, {4, 9});
    EXPECT_EQ(map(), "| 2,5 4,9 5,8 8,5");
    EXPECT_EQ(stack().stepIndex(), steps + 2);
    click(*form, QStringLiteral("undo"));
    click(*form, QStringLiteral("undo"));
    EXPECT_EQ(map(), "| 2,5 8,5");
}

TEST_F(Tools, OverAnEmptyCellTheRouteToolSaysWhatAClickWouldInsert)
{
    writeFile(QStringLiteral("Race2.Map"), RaceMap(2).bytes); // flags on (1, 1) and (2, 2)
    openMap(QStringLiteral("Race2.Map"));
    key(Qt::Key_T);
    moveTo({6, 6}, Qt::NoButton);
    EXPECT_EQ(line().toolText(), QStringLiteral("click: new flag 0, before the start"));
    ui(*form).CurFlagSB->setValue(2);
    EXPECT_EQ(line().toolText(), QStringLiteral("click: new flag 2, after the last")) << "asked again after the change";
    ui(*form).CurFlagSB->setValue(1);
    moveTo({7, 6}, Qt::NoButton);
    EXPECT_EQ(line().toolText(), QStringLiteral("click: new flag 1, between flags 0 and 1"));
    moveAt({40.5, 40.5}); // the arrowhead between (1, 1) and (2, 2), on the lines
    EXPECT_EQ(line().toolText(), QStringLiteral("drag: new flag 1, between flags 0 and 1"));
    moveTo({1, 1}, Qt::NoButton); // a flag's cell: nothing to say
    EXPECT_EQ(line().toolText(), QStringLiteral("Route (T)"));
    moveTo({0, 0}, Qt::NoButton);
    EXPECT_TRUE(line().toolText().contains(QStringLiteral("cross")));
    clickCell({0, 0}); // refused in the notices' part, the hint beside it
    EXPECT_TRUE(line().text().contains(QStringLiteral("(0, 0)")));
    EXPECT_TRUE(line().toolText().contains(QStringLiteral("cross")));
    clickCell({6, 6});
    EXPECT_EQ(map(), "| 1,1 6,6 2,2");
    leaveGrid();
    EXPECT_EQ(line().toolText(), QStringLiteral("Route (T)"));
}

} // namespace
} // namespace mobrex::test
