// The Select tool through the window, with real mouse and key events: each
// gesture and key one undo step (selecting none), Escape dropping what
// floats, the clipboard's two forms, the refusals said in words, and the
// keys left to a tile box.

#include "cellclipboard.h"
#include "selecttool.h"
#include "toolstest.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <functional>
#include <string>

namespace mobrex::test {
namespace {

// Adds a fixed layout, the select tool's selection (empty when nothing is selected) and the system
// clipboard.
class Selecting : public Tools
{
public:
    // Cells (2, 2) = 1 and (3, 3) = -1, flag 0 on (2, 3) and flag 1 on (9, 9).
    void lay()
    {
        paint(1, 0, 2, 2);
        paint(1, 1, 3, 3);
        placeFlag(2, 3);
        placeFlag(9, 9);
    }
    std::optional<QRect> selection() { return grid->selectTool().selection(); }
    QClipboard &clipboard() { return *QGuiApplication::clipboard(); }
};

// after is the expected map() text: each nonzero cell as "x,y=value", then after "|" the flags in
// order.
struct SelectCase
{
    const char *name;
    std::function<void(Selecting &)> act;
    std::string after;
};

TEST_F(Selecting, EachGestureAndKeyIsOneUndoStepAndTheSelectionFollows)
{
    // The first case drags the block from (2, 2) to (5, 4), an offset of (3, 2): 2,2=1 becomes
    // 5,4=1, 3,3=-1 becomes 6,5=-1, flag 0 goes from (2, 3) to (5, 5), and flag 1 on (9, 9) stays
    // because it lies outside.
    const SelectCase cases[] = {
        {"drag from inside moves", [](Selecting &t) { t.drag({2, 2}, {5, 4}); }, "5,4=1 6,5=-1 | 5,5 9,9"},
        {"X flips left-right", [](Selecting &t) { t.key(Qt::Key_X); }, "3,2=1 2,3=-1 | 3,3 9,9"},
        {"Y flips top-bottom", [](Selecting &t) { t.key(Qt::Key_Y); }, "3,2=-1 2,3=1 | 2,2 9,9"},
        {"Z rotates clockwise", [](Selecting &t) { t.key(Qt::Key_Z); }, "3,2=1 2,3=-1 | 2,2 9,9"},
        {"Shift+Z rotates back", [](Selecting &t) { t.key(Qt::Key_Z, Qt::ShiftModifier); }, "3,2=-1 2,3=1 | 3,3 9,9"},
        {"an arrow shifts by one", [](Selecting &t) { t.key(Qt::Key_Right); }, "3,2=1 4,3=-1 | 3,3 9,9"},
        {"Delete clears the cells only", [](Selecting &t) { t.key(Qt::Key_Delete); }, "| 2,3 9,9"},
        {"Ctrl+X cuts the cells only", [](Selecting &t) { t.key(Qt::Key_X, Qt::ControlModifier); }, "| 2,3 9,9"},
        {"Ctrl+V and a click", [](Selecting &t) {
             t.key(Qt::Key_C, Qt::ControlModifier);
             t.key(Qt::Key_V, Qt::ControlModifier);
             // The pasted block floats with the pointer, and the click sets its top-left cell on
             // (9, 7): 1 lands on (9, 7) and -1 on (10, 8), and the copied cells stay.
             t.moveTo({8, 8}, Qt::NoButton);
             t.clickCell({9, 7});
         }, "2,2=1 3,3=-1 9,7=1 10,8=-1 | 2,3 9,9"},
        {"Ctrl+V of another program's text and Return", [](Selecting &t) {
             t.clipboard().setText(QStringLiteral("4 4\r\n4 4"));
             t.leaveGrid(); // the selection's corner, then
             t.key(Qt::Key_V, Qt::ControlModifier);
             // Return drops the floating block at (2, 2), filling all four cells with 4 and
             // leaving the flags.
             t.key(Qt::Key_Return);
         }, "2,2=4 3,2=4 2,3=4 3,3=4 | 2,3 9,9"},
    };
    lay();
    // The step index after laying, so the end of the test can check that every case was undone.
    const int laid = stack().stepIndex();
    key(Qt::Key_S);
    ASSERT_EQ(grid->tool(), QLatin1String(SelectTool::Key));
    const std::string before = map();
    for (const SelectCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same 2x2 selection over (2, 2) to (3, 3); selecting adds no
        // step.
        drag({2, 2}, {3, 3});
        ASSERT_EQ(selection(), QRect(2, 2, 2, 2));
        const int steps = stack().stepIndex();
        c.act(*this);
        EXPECT_EQ(map(), c.after);
        EXPECT_EQ(stack().stepIndex(), steps + 1);
        // The grid's painted picture must match a fresh render of the model after the edit.
        EXPECT_EQ(grid->picture(), GridPicture::render(model()));
        // Ctrl+Z takes back the case's one step, but the selection stays until Escape clears it
        // for the next case.
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(map(), before);
        EXPECT_TRUE(selection().has_value()) << "undo leaves the selection alone";
        key(Qt::Key_Escape);
        EXPECT_FALSE(selection().has_value());
    }
    // The undos bring the stack back to where laying left it.
    EXPECT_EQ(stack().stepIndex(), laid);
}

TEST_F(Selecting, SelectingMakesNoStepAndAClickOutsideOrEscapeClearsIt)
{
    key(Qt::Key_S);
    drag({2, 2}, {5, 3});
    EXPECT_EQ(selection(), QRect(2, 2, 4, 2));
    drag({4, 3}, {4, 3}); // a click inside moves nothing
    EXPECT_EQ(selection(), QRect(2, 2, 4, 2));
    clickCell({9, 9});
    EXPECT_FALSE(selection().has_value());
    drag({15, 15}, {12, 14});
    // The rectangle comes out the same whichever corner the drag starts from.
    EXPECT_EQ(selection(), QRect(12, 14, 4, 2)) << "from either corner";
    key(Qt::Key_Escape);
    EXPECT_FALSE(selection().has_value());
    key(Qt::Key_X); // nothing selected: nothing to flip
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selection(), MapGrid::wholeGrid());
    // Selecting, clearing, Select All and a flip with nothing selected all make no undo step.
    EXPECT_EQ(stack().stepCount(), 0);
    EXPECT_FALSE(stack().isModified());
}

TEST_F(Selecting, CtrlAPicksTheToolAndTheKeysActOnTheWholeMapAndEveryFlag)
{
    lay();
    placeFlag(1, 0);
    ASSERT_EQ(grid->tool(), QStringLiteral("pen"));
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(grid->tool(), QLatin1String(SelectTool::Key));
    EXPECT_TRUE(toolbar(*form).toolAction(QLatin1String(SelectTool::Key))->isChecked());
    EXPECT_EQ(line().toolText(), QStringLiteral("Select (S)"));

    // X over the whole 16-wide map sends x to 15 - x: (2, 2)=1 goes to (13, 2), (3, 3)=-1 to (12,
    // 3), and the flags go from (2, 3), (9, 9) and (1, 0) to (13, 3), (6, 9) and (14, 0).
    key(Qt::Key_X);
    EXPECT_EQ(map(), "13,2=1 12,3=-1 | 13,3 6,9 14,0");
    const int steps = stack().stepIndex();
    key(Qt::Key_Right); // flag 2 on (14, 0) goes to (15, 0)
    key(Qt::Key_Right); // then off the grid: refused
    // The first shift made one step; the refused second shift made none.
    EXPECT_EQ(stack().stepIndex(), steps + 1);
    EXPECT_TRUE(line().text().contains(QStringLiteral("leave the grid"))) << line().text().toStdString();
    EXPECT_EQ(selection(), MapGrid::wholeGrid()) << "still the whole map";
    key(Qt::Key_X); // flag 2 from (15, 0) onto the cross
    // This flip is refused with a message naming (0, 0); the map stays as the shift left it and no
    // step is added.
    EXPECT_TRUE(line().text().contains(QStringLiteral("(0, 0)"))) << line().text().toStdString();
    EXPECT_EQ(map(), "14,2=1 13,3=-1 | 14,3 7,9 15,0");
    EXPECT_EQ(stack().stepIndex(), steps + 1);
}

TEST_F(Selecting, TheClipboardHoldsTheCellsAsTextThatPastesBackAndOtherContentIsRefused)
{
    lay();
    key(Qt::Key_S);
    drag({1, 2}, {3, 3});
    key(Qt::Key_C, Qt::ControlModifier);
    const QMimeData *data = clipboard().mimeData();
    ASSERT_NE(data, nullptr);
    // The 3x2 selection from (1, 2) gives the rows 0 1 0 and 0 0 -1.
    EXPECT_EQ(data->text(), QStringLiteral("0 1 0\n0 0 -1\n")) << "one line per row, flags left out";
    // The program's own format puts a first line before the rows, here "1 2", which matches the
    // selection's top-left cell.
    EXPECT_EQ(data->data(CellClipboard::MimeType), QByteArray("1 2\n0 1 0\n0 0 -1\n"));

    // As a text editor gives it back: CR LF, no last line end.
    clipboard().setText(QStringLiteral("0 1 0\r\n0 0 -1"));
    // With the pointer off the grid and no selection, the paste floats the block without placing
    // it.
    leaveGrid();
    key(Qt::Key_Escape);
    key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(grid->selectTool().floating());
    moveTo({10, 10}, Qt::NoButton);
    const int steps = stack().stepIndex();
    key(Qt::Key_Escape);
    EXPECT_FALSE(grid->selectTool().floating()) << "Escape drops the block";
    clickCell({10, 10});
    // The click after Escape places nothing, so no step is added.
    EXPECT_EQ(stack().stepIndex(), steps);
    key(Qt::Key_V, Qt::ControlModifier);
    clickCell({14, 14});
    // The 3x2 text block pasted at (14, 14) puts 1 on (15, 14); the -1 would land on (16, 15), off
    // the grid, and is dropped.
    EXPECT_EQ(map(), "2,2=1 3,3=-1 15,14=1 | 2,3 9,9") << "what falls off the grid is dropped";
    EXPECT_EQ(selection(), QRect(14, 14, 2, 2));

    // A word, rows of unequal length and empty text each paste nothing and say "no cells".
    for (const QString &text : {QStringLiteral("hello"), QStringLiteral("1 2\n3\n"), QString()}) {
        clipboard().setText(text);
        key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_FALSE(grid->selectTool().floating());
        EXPECT_TRUE(line().text().contains(QStringLiteral("no cells"))) << line().text().toStdString();
    }
    // Of all the pastes, only the one placed at (14, 14) made a step.
    EXPECT_EQ(stack().stepIndex(), steps + 1);
}

TEST_F(Selecting, TheKeysAreATileBoxsOwnWhileItHasTheFocus)
{
    lay();
    key(Qt::Key_S);
    drag({2, 2}, {3, 3});
    ui(*form).TilesetList->setCurrentIndex(2); // the boxes shown
    QLineEdit *box = tileBoxes(*form)[0];
    box->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(box->hasFocus());
    const std::string before = map();
    box->setText(QStringLiteral("5"));
    // These keys edit the box: X gives "5x", Z gives "5xz", Left moves the cursor before z, Delete
    // removes z, and Ctrl+A selects "5x".
    QTest::keyClick(box, Qt::Key_X);
    QTest::keyClick(box, Qt::Key_Z);
    QTest::keyClick(box, Qt::Key_Left);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("5x"));
    EXPECT_EQ(box->selectedText(), QStringLiteral("5x")) << "Ctrl+A selected the box's text";
    EXPECT_EQ(map(), before);
    EXPECT_EQ(selection(), QRect(2, 2, 2, 2)) << "not the whole grid";
    grid->setFocus();
    const int steps = stack().stepIndex();
    // Once the grid has the focus again, X flips the selection with one step.
    key(Qt::Key_X);
    EXPECT_NE(map(), before);
    EXPECT_EQ(stack().stepIndex(), steps + 1);
}

} // namespace
} // namespace mobrex::test
