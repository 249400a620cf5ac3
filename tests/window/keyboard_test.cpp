// The grid with the keyboard alone: the cell cursor and its keys, each
// tool's gestures by Space, Shift+Space, Ctrl+Space and Delete as one undo
// step (the same as the mouse's), Escape dropping a key's drag, and the
// cursor's frame shown only where the desktop shows a focus.

#include "toolstest.h"

#include "gridpicture.h"
#include "selecttool.h"

#include <QApplication>
#include <QTest>

#include <functional>
#include <string>

namespace mobrex::test {
namespace {

// Tools with keyboard helpers; placeFlag is made public so the case lambdas, which take a
// Keyboard, can call it.
class Keyboard : public Tools
{
public:
    using MainFormTest::placeFlag;
    // Keys straight to the grid, as typed while it has the focus.
    void keys(std::initializer_list<int> ks, Qt::KeyboardModifiers mods = {})
    {
        // Every key is a separate click carrying the same modifiers.
        for (int k : ks)
            QTest::keyClick(grid, Qt::Key(k), mods);
    }
    void space(Qt::KeyboardModifiers mods = {}) { QTest::keyClick(grid, Qt::Key_Space, mods); }
    // The cursor to a cell from wherever it is, by Ctrl+Home and the arrows.
    void goTo(QPoint cell)
    {
        // Ctrl+Home first puts the cursor on (0, 0) wherever it was, so the moves count from the
        // corner: goTo({3, 2}) is Ctrl+Home, Right three times, Down twice.
        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < cell.x(); ++i)
            QTest::keyClick(grid, Qt::Key_Right);
        for (int i = 0; i < cell.y(); ++i)
            QTest::keyClick(grid, Qt::Key_Down);
    }
};

// The grid is 16 by 16: arrows stop at its edges, Home and End stay in the row, with Ctrl they
// reach the corners; the keypad flag still moves, Alt does not.
TEST_F(Keyboard, TheArrowsHomeAndEndMoveTheCursorWithinTheGrid)
{
    struct Case
    {
        QPoint from;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QPoint to;
    } cases[] = {
        {{5, 5}, Qt::Key_Left, {}, {4, 5}},
        {{5, 5}, Qt::Key_Right, {}, {6, 5}},
        {{5, 5}, Qt::Key_Up, {}, {5, 4}},
        {{5, 5}, Qt::Key_Down, {}, {5, 6}},
        {{0, 0}, Qt::Key_Left, {}, {0, 0}},
        {{0, 0}, Qt::Key_Up, {}, {0, 0}},
        {{15, 15}, Qt::Key_Right, {}, {15, 15}},
        {{15, 15}, Qt::Key_Down, {}, {15, 15}},
        {{5, 7}, Qt::Key_Home, {}, {0, 7}},
        {{5, 7}, Qt::Key_End, {}, {15, 7}},
        {{5, 7}, Qt::Key_Home, Qt::ControlModifier, {0, 0}},
        {{5, 7}, Qt::Key_End, Qt::ControlModifier, {15, 15}},
        {{5, 7}, Qt::Key_Right, Qt::KeypadModifier, {6, 7}},
        {{5, 7}, Qt::Key_Right, Qt::AltModifier, {5, 7}},
    };
    for (const Case &c : cases) {
        goTo(c.from);
        ASSERT_EQ(grid->cellCursor(), c.from);
        QTest::keyClick(grid, c.key, c.mods);
        EXPECT_EQ(grid->cellCursor(), c.to) << c.from.x() << "," << c.from.y() << " key " << c.key;
    }
    // Moving the cursor is no edit: the history stays empty and all 16 × 16 = 256 cells still hold
    // 0.
    EXPECT_EQ(stack().stepCount(), 0);
    EXPECT_EQ(cellsWith(0), 256);
}

struct KeyGestureCase
{
    const char *name;
    Qt::Key tool;
    // Runs before the step count is taken, so its clicks are not part of the gesture.
    std::function<void(Keyboard &)> before; // with the mouse, not counted
    std::function<void(Keyboard &)> keys;
    // Painted cells with their values before "|", then the flags in their order after it.
    std::string map; // as Tools::map writes it
};

TEST_F(Keyboard, EachToolsKeyGestureIsOneUndoStepAsTheMousesIs)
{
    const auto nothing = [](Keyboard &) {};
    const auto twoFlags = [](Keyboard &t) {
        t.placeFlag(1, 1);
        t.placeFlag(2, 2);
    };
    // In the fill case the pen drag paints (8, 8) to (8, 10) with 1, and Shift+Space at (8, 9)
    // fills that connected run with -1.
    const KeyGestureCase cases[] = {
        {"pen Space paints 1", Qt::Key_B, nothing, [](Keyboard &t) { t.goTo({3, 2}); t.space(); }, "3,2=1 |"},
        {"pen Shift+Space paints -1", Qt::Key_B, nothing, [](Keyboard &t) { t.goTo({3, 2}); t.space(Qt::ShiftModifier); },
         "3,2=-1 |"},
        {"pen Delete clears", Qt::Key_B, [](Keyboard &t) { t.clickCell({4, 4}); },
         [](Keyboard &t) { t.goTo({4, 4}); t.keys({Qt::Key_Delete}); }, "|"},
        {"pen Ctrl+Space places the current flag", Qt::Key_B, twoFlags,
         [](Keyboard &t) { t.goTo({5, 1}); t.space(Qt::ControlModifier); }, "| 1,1 2,2 5,1"},
        {"pen Ctrl+Space on the cross deletes the current flag", Qt::Key_B,
         [twoFlags](Keyboard &t) { twoFlags(t); t.stack().setCurrentFlag(0); },
         [](Keyboard &t) { t.goTo({0, 0}); t.space(Qt::ControlModifier); }, "| 2,2"},
        {"rectangle Space, arrows, Space", Qt::Key_R, nothing,
         [](Keyboard &t) { t.goTo({1, 1}); t.space(); t.keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Down}); t.space(); },
         "1,1=1 2,1=1 3,1=1 1,2=1 2,2=1 3,2=1 |"},
        {"line Shift+Space, End, Space", Qt::Key_L, nothing,
         [](Keyboard &t) { t.goTo({12, 3}); t.space(Qt::ShiftModifier); t.keys({Qt::Key_End}); t.space(); },
         "12,3=-1 13,3=-1 14,3=-1 15,3=-1 |"},
        {"line Delete, arrows, Return", Qt::Key_L, [](Keyboard &t) { t.key(Qt::Key_F); t.clickCell({5, 5}); },
         [](Keyboard &t) { t.goTo({0, 0}); t.keys({Qt::Key_Delete, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return}); },
         [] {
             // The fill click before paints all 256 cells with 1; the line drawn by Delete from
             // (0, 0) to (1, 1) and closed by Return clears only those two, so every other cell is
             // listed.
             std::string all;
             // Rows outer and columns inner, the order the rectangle case shows map() listing
             // cells in.
             for (int y = 0; y < 16; ++y)
                 for (int x = 0; x < 16; ++x)
                     if (!((x == 0 && y == 0) || (x == 1 && y == 1)))
                         all += std::to_string(x) + "," + std::to_string(y) + "=1 ";
             return all + "|";
         }()},
        {"fill Space", Qt::Key_F, [](Keyboard &t) { t.press({8, 8}); t.moveTo({8, 10}); t.release({8, 10}); t.key(Qt::Key_F); },
         [](Keyboard &t) { t.goTo({8, 9}); t.space(Qt::ShiftModifier); }, "8,8=-1 8,9=-1 8,10=-1 |"},
        {"route Space inserts before the current flag", Qt::Key_T, twoFlags,
         [](Keyboard &t) { t.stack().setCurrentFlag(1); t.goTo({6, 1}); t.space(); }, "| 1,1 6,1 2,2"},
        {"route Space, arrows, Space moves a flag", Qt::Key_T, twoFlags,
         [](Keyboard &t) { t.goTo({1, 1}); t.space(); t.keys({Qt::Key_Right, Qt::Key_Right}); t.space(); }, "| 3,1 2,2"},
        {"route Delete deletes the flag", Qt::Key_T, twoFlags, [](Keyboard &t) { t.goTo({2, 2}); t.keys({Qt::Key_Delete}); },
         "| 1,1"},
        // The drag's press leaves the cursor on (2, 2), inside the selection.
        {"select Space inside the selection, arrows, Space moves it", Qt::Key_S,
         [](Keyboard &t) { t.clickCell({2, 2}); t.key(Qt::Key_S); t.drag({2, 2}, {3, 2}); },
         [](Keyboard &t) { t.space(); t.keys({Qt::Key_Down, Qt::Key_Down}); t.space(); }, "2,4=1 |"},
    };
    for (const KeyGestureCase &c : cases) {
        stack().start(); // an empty map, the history empty
        // The pen is chosen before the setup, so each case's mouse clicks paint the same way
        // whatever tool the last case left.
        key(Qt::Key_B);
        c.before(*this);
        key(c.tool);
        // Taken after the setup so only the keys' work is compared and undone.
        const std::string before = map();
        const int steps = stack().stepCount();
        c.keys(*this);
        EXPECT_EQ(map(), c.map) << c.name;
        EXPECT_EQ(stack().stepCount(), steps + 1) << c.name;
        EXPECT_FALSE(grid->keyGestureOpen()) << c.name;
        // One undo must restore the whole gesture, which proves the keys made a single step.
        stack().undo();
        EXPECT_EQ(map(), before) << c.name << ": one undo takes the whole gesture back";
    }
}

TEST_F(Keyboard, TheSelectToolsCornersAreMarkedBySpaceAsTheRectanglesAre)
{
    // Space marks the first corner, the arrows carry the other, a second Space closes it: (1, 1)
    // to (3, 2).
    key(Qt::Key_S);
    goTo({1, 1});
    space();
    EXPECT_TRUE(grid->keyGestureOpen());
    keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Down});
    space();
    ASSERT_TRUE(grid->selectTool().selection());
    EXPECT_EQ(*grid->selectTool().selection(), QRect(QPoint(1, 1), QPoint(3, 2)));
    EXPECT_EQ(stack().stepCount(), 0) << "selecting is no step";
    // With a selection the arrows are its own: they shift it, with its
    // cells, as one step; Escape clears it and the arrows move the cursor.
    keys({Qt::Key_Escape});
    key(Qt::Key_B);
    clickCell({2, 2}); // the cursor on (2, 2)
    key(Qt::Key_S);
    // The cursor still stands on (2, 2), so this selection covers (2, 2) to (3, 2).
    space();
    keys({Qt::Key_Right});
    space();
    EXPECT_EQ(*grid->selectTool().selection(), QRect(QPoint(2, 2), QPoint(3, 2)));
    // The arrow now shifts the selection with its cells: the 1 at (2, 2) lands on (3, 2), and the
    // cursor stays on (3, 2).
    keys({Qt::Key_Right});
    EXPECT_EQ(*grid->selectTool().selection(), QRect(QPoint(3, 2), QPoint(4, 2)));
    EXPECT_EQ(map(), "3,2=1 |");
    EXPECT_EQ(grid->cellCursor(), QPoint(3, 2));
    // Escape drops the selection first, so the following Right moves the cursor to (4, 2).
    keys({Qt::Key_Escape, Qt::Key_Right});
    EXPECT_FALSE(grid->selectTool().selection());
    EXPECT_EQ(grid->cellCursor(), QPoint(4, 2));
}

TEST_F(Keyboard, EscapeDropsAKeysDragAndAClickTakesOverFromIt)
{
    placeFlag(1, 1);
    placeFlag(2, 2);
    const int steps = stack().stepCount();
    // Starting on (1, 1) puts the route tool on a flag, so each tool has a drag open when Escape
    // comes.
    for (Qt::Key tool : {Qt::Key_R, Qt::Key_L, Qt::Key_T, Qt::Key_S}) {
        key(tool);
        goTo({1, 1});
        space();
        keys({Qt::Key_Right, Qt::Key_Down, Qt::Key_Down});
        ASSERT_TRUE(grid->keyGestureOpen()) << grid->tool().toStdString();
        keys({Qt::Key_Escape});
        EXPECT_FALSE(grid->keyGestureOpen());
        // The flags placed before are all that remain: nothing drawn or moved survives Escape.
        EXPECT_EQ(map(), "| 1,1 2,2") << grid->tool().toStdString();
        EXPECT_EQ(stack().stepCount(), steps);
    }
    key(Qt::Key_R);
    goTo({1, 1});
    space();
    keys({Qt::Key_Right});
    clickCell({9, 9}); // the mouse's press drops the keys' drag and is a gesture of its own
    EXPECT_FALSE(grid->keyGestureOpen());
    EXPECT_EQ(grid->cellCursor(), QPoint(9, 9));
    EXPECT_EQ(map(), "9,9=1 | 1,1 2,2");
    EXPECT_EQ(stack().stepCount(), steps + 1);
}

TEST_F(Keyboard, AHeldSpaceIsOneClickAndATileBoxKeepsItsTyping)
{
    key(Qt::Key_T);
    goTo({4, 4});
    QTest::keyPress(grid, Qt::Key_Space);
    // Three auto-repeated presses of the held key; the last argument marks them as repeats, and
    // none may place a flag of its own.
    for (int i = 0; i < 3; ++i)
        QTest::simulateEvent(grid, true, Qt::Key_Space, {}, QStringLiteral(" "), true);
    QTest::keyRelease(grid, Qt::Key_Space);
    EXPECT_EQ(map(), "| 4,4");
    EXPECT_EQ(stack().stepCount(), 1);

    ui(*form).TilesetList->setCurrentIndex(2); // the boxes shown
    QLineEdit *box = tileBoxes(*form)[0];
    box->setFocus();
    QApplication::processEvents();
    const QString typed = box->text();
    // With the box focused these keys stay in it: Space types a space, Delete at the end removes
    // nothing, Ctrl+Home only moves the box's caret, and neither the map nor the grid cursor
    // changes.
    key(Qt::Key_Space);
    key(Qt::Key_Delete);
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(map(), "| 4,4");
    EXPECT_EQ(grid->cellCursor(), QPoint(4, 4));
    EXPECT_EQ(box->text(), typed + QStringLiteral(" "));
}

TEST_F(Keyboard, AMapOfFourCellsAndTwoFlagsIsMadeAndSavedWithTheKeysAlone)
{
    // The steps of docs/accessibility.md, every one a key.
    keys({Qt::Key_Right, Qt::Key_Space, Qt::Key_Down, Qt::Key_Space, Qt::Key_Right, Qt::Key_Space, Qt::Key_Right,
          Qt::Key_Space});
    // Ctrl+Space places flag 0 on (3, 1); two Downs then take the cursor to (3, 3) for flag 1.
    space(Qt::ControlModifier);
    keys({Qt::Key_Down, Qt::Key_Down});
    space(Qt::ControlModifier);
    EXPECT_EQ(map(), "1,0=1 1,1=1 2,1=1 3,1=1 | 3,1 3,3");
    // The save dialog's answer, so Ctrl+S writes this file without asking.
    services.fileReplies.push_back(path(QStringLiteral("Race3.Map")));
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(services.messages.isEmpty());
    RaceMap expected(2);
    expected.tiles(1, 2, 3, 4).cell(1, 0, 1).cell(1, 1, 1).cell(2, 1, 1).cell(3, 1, 1).flag(0, 3, 1).flag(1, 3, 3);
    EXPECT_EQ(readFile(path(QStringLiteral("Race3.Map"))), expected.bytes);
}

TEST_F(Keyboard, TheCursorsFrameShowsOnlyWhereTheDesktopShowsAFocus)
{
    placeFlag(3, 3);
    const QImage plain = GridPicture::render(model());
    // The grid already holds the focus here, but from a call, not a key, so no frame shows.
    EXPECT_EQ(grid->shownPicture(), plain) << "focused by a program's call, before any key";

    keys({Qt::Key_Right});
    EXPECT_TRUE(grid->cellCursorShown());
    const QImage framed = grid->shownPicture();
    EXPECT_EQ(grid->picture(), plain) << "drawn over the picture, never into it";
    const QRect square = GridPicture::cellSquare(1, 0);
    EXPECT_NE(framed.copy(square), plain.copy(square));
    QImage outside = framed;
    QImage plainOutside = plain;
    // Both copies lose the cursor's square, so the comparison that follows sees only the pixels
    // around it.
    for (QImage *img : {&outside, &plainOutside})
        for (int x = square.left(); x <= square.right(); ++x)
            for (int y = square.top(); y <= square.bottom(); ++y)
                img->setPixel(x, y, 0);
    EXPECT_EQ(outside, plainOutside) << "the frame stays within the cursor's square";

    press({6, 6}, Qt::RightButton);
    release({6, 6}, Qt::RightButton);
    EXPECT_FALSE(grid->cellCursorShown());
    EXPECT_EQ(grid->cellCursor(), QPoint(6, 6));
    EXPECT_EQ(grid->shownPicture(), plain) << "a click moves the cursor without showing it";

    // From (6, 6) a key shows the frame again and moves the cursor to (5, 6).
    keys({Qt::Key_Left});
    EXPECT_TRUE(grid->cellCursorShown());
    ui(*form).GroundType->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_FALSE(grid->cellCursorShown());
    EXPECT_EQ(grid->shownPicture(), plain) << "without the focus the grid is today's";

    // A backtab counts as a keyboard focus, so the frame returns on the cursor kept at (5, 6).
    ui(*form).MapEdit1->setFocus(Qt::BacktabFocusReason);
    EXPECT_TRUE(grid->cellCursorShown()) << "Tab into the grid shows its cursor";
    EXPECT_EQ(grid->cellCursor(), QPoint(5, 6));
}

} // namespace
} // namespace mobrex::test
