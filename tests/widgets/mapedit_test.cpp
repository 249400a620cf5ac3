#include "mapedit.h"

#include "colour.h"
#include "samepixels.h"

#include <QApplication>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <random>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace mobrex {
namespace {

constexpr QRgb Grey = 0xff7f7f7f;
constexpr QRgb Black = 0xff000000;
constexpr QRgb White = 0xffffffff;
constexpr QRgb Red = 0xffff0000;
constexpr QRgb Green = 0xff00ff00;
constexpr QRgb Magenta = 0xffff00ff;

QRgb cellRgb(int value)
{
    switch (value) {
    case -1: return Grey;
    case 0: return Black;
    case 1: return White;
    case 2: return Red;
    case 3: return Green;
    case 4: return Magenta;
    default: return ColorFromRgb(GridPicture::FallbackColour).rgb();
    }
}

QPoint flagCentre(int col, int row)
{
    return {10 + 20 * col, 10 + 20 * row};
}

// The pixels the two rings of a flag (radius 7 and 6) cover around its
// centre, as the midpoint rasteriser lays them: one octant written out,
// the other seven mirrored.
const std::vector<QPoint> &ringOffsets()
{
    static const std::vector<QPoint> offsets = [] {
        const int octant[][2] = {{7, 0}, {7, 1}, {7, 2}, {6, 3}, {6, 4}, {5, 5}, // radius 7
                                 {6, 0}, {6, 1}, {6, 2}, {5, 3}, {4, 4}};        // radius 6
        std::set<std::pair<int, int>> all;
        for (const auto &p : octant)
            for (int sx : {-1, 1})
                for (int sy : {-1, 1}) {
                    all.insert({sx * p[0], sy * p[1]});
                    all.insert({sx * p[1], sy * p[0]});
                }
        std::vector<QPoint> points;
        for (const auto &[x, y] : all)
            points.emplace_back(x, y);
        return points;
    }();
    return offsets;
}

// The picture the widget should show, built pixel by pixel from the drawing
// rules: red lines, a 17 x 17 box per cell, the rings, the cross.
struct Scene
{
    struct Ring
    {
        int col, row;
        QRgb colour;
    };

    std::array<std::array<int, 16>, 16> cells{}; // [x][y]
    std::vector<Ring> rings;

    QImage image() const
    {
        QImage img(320, 320, QImage::Format_RGB32);
        img.fill(Red);
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 320; ++x)
                if (x % 20 >= 2 && x % 20 <= 18 && y % 20 >= 2 && y % 20 <= 18)
                    img.setPixel(x, y, cellRgb(cells[x / 20][y / 20]));
        for (const Ring &r : rings)
            for (const QPoint &o : ringOffsets()) {
                const QPoint p = flagCentre(r.col, r.row) + o;
                if (img.rect().contains(p))
                    img.setPixel(p, r.colour);
            }
        for (int i = 0; i <= 7; ++i) {
            img.setPixel(13 - i, 7 + i, Magenta);
            img.setPixel(7 + i, 7 + i, Magenta);
        }
        return img;
    }
};

::testing::AssertionResult samePicture(const QImage &actual, const QImage &expected)
{
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height();
    int wrong = 0;
    QPoint first;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y) && wrong++ == 0)
                first = {x, y};
    if (wrong == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ, the first at (" << first.x() << ", " << first.y()
                                         << "): " << std::hex << actual.pixel(first) << " instead of "
                                         << expected.pixel(first);
}

void setFlag(MapEdit &edit, int entry, int x, int y)
{
    int16_t nr = int16_t(entry);
    edit.SetFlagX(nr, int16_t(x));
    edit.SetFlagY(nr, int16_t(y));
}

std::pair<float, float> flagAt(const MapEdit &edit, int entry)
{
    int16_t nr = int16_t(entry);
    return {edit.GetFlagX(nr), edit.GetFlagY(nr)};
}

void sendMouse(MapEdit &edit, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(type, pos, edit.mapToGlobal(pos), button, buttons, modifiers);
    QApplication::sendEvent(&edit, &event);
}

void press(MapEdit &edit, QPointF pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {})
{
    sendMouse(edit, QEvent::MouseButtonPress, pos, button, button, modifiers);
}

void move(MapEdit &edit, QPointF pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {})
{
    sendMouse(edit, QEvent::MouseMove, pos, Qt::NoButton, buttons, modifiers);
}

// A widget and a count of its Edited signals, for plain and table tests.
template <class Base>
class WithMapEdit : public Base
{
protected:
    MapDocument document;
    MapEdit edit{document};
    QSignalSpy edited{&edit, &MapEdit::Edited};
};

using MapEditTest = WithMapEdit<::testing::Test>;

// The table rows below carry their own name, for the output and the test name.
template <class Case>
auto operator<<(std::ostream &os, const Case &c) -> decltype(os << c.name)
{
    return os << c.name;
}

const auto byName = [](const auto &info) { return std::string(info.param.name); };

// ---- Picture -------------------------------------------------------------

TEST_F(MapEditTest, StartsAsA320SquareOfBlackCellsOnRedLinesWithTheCross)
{
    EXPECT_EQ(edit.size(), QSize(320, 320));
    EXPECT_EQ(edit.picture().size(), QSize(320, 320));
    EXPECT_TRUE(samePicture(edit.picture(), Scene{}.image()));
    EXPECT_EQ(edited.count(), 0);
}

TEST_F(MapEditTest, CellBoxIs17PixelsSquareFrom2To18)
{
    edit.SetTile(7, 9, 1);
    edit.Refresh();
    QRect white;
    int count = 0;
    for (int y = 180; y < 200; ++y)
        for (int x = 140; x < 160; ++x)
            if (edit.picture().pixel(x, y) == White) {
                white |= QRect(x, y, 1, 1);
                ++count;
            } else {
                EXPECT_EQ(edit.picture().pixel(x, y), Red) << x << ", " << y;
            }
    EXPECT_EQ(white, QRect(142, 182, 17, 17));
    EXPECT_EQ(count, 17 * 17);
}

TEST_F(MapEditTest, EveryCellValueDrawsInItsColourAtTheNextRefresh)
{
    Scene scene;
    const int values[] = {-1, 0, 1, 2, 3, 4, 5, -2, 7, -32768, 32767};
    for (int i = 0; i < int(std::size(values)); ++i) {
        // Column and row differ so that a swapped index shows.
        edit.SetTile(i + 1, i / 2 + 5, int16_t(values[i]));
        scene.cells[i + 1][i / 2 + 5] = values[i];
    }
    EXPECT_TRUE(samePicture(edit.picture(), Scene{}.image())) << "SetTile drew";
    edit.Refresh();
    EXPECT_TRUE(samePicture(edit.picture(), scene.image()));
    EXPECT_NE(cellRgb(7), cellRgb(0));
}

TEST_F(MapEditTest, SettersAndQueriesNeverRedraw)
{
    const QImage before = edit.picture();
    edit.SetTile(3, 4, 1);
    setFlag(edit, 0, 5, 6);
    setFlag(edit, 1, 7, 6);
    edit.setflagnr(1);
    EXPECT_EQ(edit.GetNoFlags(), 2);
    EXPECT_TRUE(samePicture(edit.picture(), before));

    edit.Refresh();
    Scene scene;
    scene.cells[3][4] = 1;
    scene.rings = {{5, 6, Green}, {7, 6, Magenta}};
    EXPECT_TRUE(samePicture(edit.picture(), scene.image()));
    EXPECT_EQ(edited.count(), 0);
}

TEST_F(MapEditTest, RingsTheCurrentFlagMagentaAndTheOthersGreen)
{
    setFlag(edit, 0, 2, 2);
    setFlag(edit, 1, 4, 2);
    setFlag(edit, 2, 0, 5); // one coordinate above 0 is enough to be drawn
    setFlag(edit, 3, 5, 0);
    setFlag(edit, 4, -1, -1); // neither above 0: not drawn, yet counted
    setFlag(edit, 5, 15, 15);
    edit.setflagnr(1);
    edit.Refresh();

    Scene scene;
    scene.rings = {{2, 2, Green}, {4, 2, Magenta}, {0, 5, Green}, {5, 0, Green}, {15, 15, Green}};
    EXPECT_TRUE(samePicture(edit.picture(), scene.image()));
    const QPoint c = flagCentre(4, 2);
    EXPECT_EQ(edit.picture().pixel(c + QPoint(7, 0)), Magenta);
    EXPECT_EQ(edit.picture().pixel(c + QPoint(6, 0)), Magenta);
    EXPECT_EQ(edit.picture().pixel(c + QPoint(5, 0)), Black);
    EXPECT_EQ(edit.picture().pixel(c), Black);
    EXPECT_EQ(edit.GetNoFlags(), 6);
}

TEST_F(MapEditTest, RefreshFlagsPaintsOverThePictureAndClearsNothing)
{
    setFlag(edit, 0, 3, 3);
    edit.Refresh(); // flag 0 is current: magenta

    edit.SetTile(6, 6, 4);
    setFlag(edit, 0, 0, 0); // emptied, but its ring is only painted over
    setFlag(edit, 1, 8, 3);
    setFlag(edit, 2, 9, 3);
    edit.setflagnr(2);
    edit.RefreshFlags();

    Scene scene;
    scene.rings = {{3, 3, Magenta}, {8, 3, Green}, {9, 3, Magenta}};
    EXPECT_TRUE(samePicture(edit.picture(), scene.image()));
}

TEST_F(MapEditTest, ClearEmptiesEverythingRedrawsAndSignalsOnce)
{
    edit.SetTile(2, 3, 4);
    setFlag(edit, 0, 5, 5);
    edit.setflagnr(1);
    edit.Refresh();
    edit.SetTile(9, 9, 3); // not drawn yet

    edit.Clear();
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(edit.GetTile(2, 3), 0);
    EXPECT_EQ(edit.GetTile(9, 9), 0);
    EXPECT_EQ(edit.GetFlagNr(), 0);
    EXPECT_EQ(edit.GetNoFlags(), 0);
    EXPECT_TRUE(samePicture(edit.picture(), Scene{}.image()));
}

TEST_F(MapEditTest, KeepsItsSizeWhateverItIsAsked)
{
    edit.SetTile(15, 15, 1);
    edit.Refresh();
    Scene scene;
    scene.cells[15][15] = 1;

    edit.resize(100, 50);
    EXPECT_EQ(edit.size(), QSize(320, 320));
    EXPECT_TRUE(samePicture(edit.picture(), scene.image()));

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    MapDocument blank;
    auto *laidOut = new MapEdit(blank);
    layout->addWidget(laidOut);
    window.resize(800, 600);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(laidOut->size(), QSize(320, 320));
    window.resize(120, 90);
    QApplication::processEvents();
    EXPECT_EQ(laidOut->size(), QSize(320, 320));
    EXPECT_TRUE(samePicture(laidOut->picture(), Scene{}.image()));
}

// What was set on the grid without a redraw shows once the widget gets a
// resize notice: the first comes with the first show, later ones whenever a
// size is set.
TEST_F(MapEditTest, AResizeNoticeRedrawsTheWholeGrid)
{
    edit.SetTile(15, 15, 1);
    setFlag(edit, 1, 4, 5);
    ASSERT_TRUE(samePicture(edit.picture(), Scene{}.image()));
    Scene scene;
    scene.cells[15][15] = 1;
    scene.rings = {{4, 5, Green}};
    edit.show();
    EXPECT_TRUE(samePicture(edit.picture(), scene.image()));

    edit.SetTile(0, 15, -1);
    QResizeEvent resized(edit.size(), edit.size());
    QApplication::sendEvent(&edit, &resized);
    scene.cells[0][15] = -1;
    EXPECT_TRUE(samePicture(edit.picture(), scene.image()));
}

// ---- Where a press lands -------------------------------------------------

struct PointerCase
{
    float x, y;
    std::optional<std::pair<int, int>> cell; // the cell painted, if any
    bool edited;
};

std::ostream &operator<<(std::ostream &os, const PointerCase &c)
{
    return os << "(" << c.x << ", " << c.y << ")";
}

enum class Entry { MouseAction, QtEvent };

std::ostream &operator<<(std::ostream &os, Entry e)
{
    return os << (e == Entry::MouseAction ? "MouseAction" : "QtEvent");
}

using MapEditPointer = WithMapEdit<::testing::TestWithParam<std::tuple<PointerCase, Entry>>>;

TEST_P(MapEditPointer, LeftPressPaintsOnlyInsideACellBox)
{
    const auto &[c, entry] = GetParam();
    if (entry == Entry::MouseAction)
        edit.MouseAction(1, 0, c.x, c.y);
    else
        press(edit, QPointF(c.x, c.y), Qt::LeftButton);

    EXPECT_EQ(edited.count(), c.edited ? 1 : 0);
    Scene scene;
    if (c.cell)
        scene.cells[c.cell->first][c.cell->second] = 1;
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            ASSERT_EQ(edit.GetTile(x, y), scene.cells[x][y]) << x << ", " << y;
    EXPECT_TRUE(samePicture(edit.picture(), scene.image()));
}

const PointerCase pointerCases[] = {
    // On the lines between cells: nothing, but Edited.
    {0, 10, {}, true},
    {1, 10, {}, true},
    {19, 10, {}, true},
    {19.5f, 10, {}, true}, // rounds to 20
    {39.5f, 10, {}, true}, // rounds to 40
    {-0.5f, 10, {}, true}, // rounds to 0
    {10, 19.5f, {}, true},
    {10, 1, {}, true},
    // Inside the box, ties to even.
    {1.5f, 10, std::pair{0, 0}, true}, // 2
    {2, 10, std::pair{0, 0}, true},
    {2.5f, 10, std::pair{0, 0}, true}, // 2
    {18, 10, std::pair{0, 0}, true},
    {18.5f, 10, std::pair{0, 0}, true}, // 18
    {21.5f, 10, std::pair{1, 0}, true}, // 22
    {38.5f, 70, std::pair{1, 3}, true}, // 38
    {70, 18.5f, std::pair{3, 0}, true},
    {318.5f, 318.5f, std::pair{15, 15}, true},
    // Right of or below the grid: a whole cell further ends with no event,
    // a line or a negative remainder still raises Edited.
    {330, 10, {}, false},
    {10, 330, {}, false},
    {322, 310, {}, false},
    {340, 10, {}, true},
    {319.5f, 10, {}, true},
    {-5, 10, {}, true},
    {-1.5f, 10, {}, true},
    {10, -5, {}, true},
    {-25, -25, {}, true},
};

INSTANTIATE_TEST_SUITE_P(MapEditPositions, MapEditPointer,
                         ::testing::Combine(::testing::ValuesIn(pointerCases),
                                            ::testing::Values(Entry::MouseAction, Entry::QtEvent)),
                         [](const auto &info) {
                             const PointerCase &c = std::get<0>(info.param);
                             std::string name = "x" + std::to_string(int(c.x * 10)) + "_y" + std::to_string(int(c.y * 10));
                             std::replace(name.begin(), name.end(), '-', 'm');
                             return name + (std::get<1>(info.param) == Entry::MouseAction ? "_MouseAction" : "_QtEvent");
                         });

TEST_F(MapEditTest, PointerFarOffOrNotANumberActsOnNothing)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float v : {1e30f, -1e30f, inf, -inf, nan, 2147483648.0f, -2147483904.0f})
        for (int button : {0, 1, 2}) {
            edit.MouseAction(button, 0, v, 10);
            edit.MouseAction(button, 0, 10, v);
        }
    EXPECT_TRUE(samePicture(edit.picture(), Scene{}.image()));
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            ASSERT_EQ(edit.GetTile(x, y), 0);
}

// ---- What a button does --------------------------------------------------

struct ButtonCase
{
    const char *name;
    int button, shift;
    int before, flagNrBefore;
    int after, flagNrAfter;
    bool flagPlaced;
};

using MapEditButtons = WithMapEdit<::testing::TestWithParam<ButtonCase>>;

// The press lands on cell (2, 3). Cell (9, 9) is set without a redraw
// first, so it shows in the picture only if the press redrew.
TEST_P(MapEditButtons, ChangesTheCellAndRedrawsOnlyOnAChange)
{
    const ButtonCase &c = GetParam();
    edit.SetTile(2, 3, int16_t(c.before));
    edit.Refresh();
    edit.setflagnr(int16_t(c.flagNrBefore));
    edit.SetTile(9, 9, 3);

    edit.MouseAction(c.button, c.shift, 50, 70);

    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(edit.GetTile(2, 3), c.after);
    EXPECT_EQ(edit.GetFlagNr(), c.flagNrAfter);
    EXPECT_EQ(edit.GetNoFlags(), c.flagPlaced ? 1 : 0);
    if (c.flagPlaced) {
        EXPECT_EQ(flagAt(edit, 0), std::pair(2.0f, 3.0f));
    }

    const bool redrawn = c.after != c.before || c.flagPlaced;
    EXPECT_EQ(edit.picture().pixel(182, 182), redrawn ? Green : Black);
    EXPECT_EQ(edit.picture().pixel(42, 62), cellRgb(c.after));
    if (c.flagPlaced) { // the placed flag is no longer current
        EXPECT_EQ(edit.picture().pixel(flagCentre(2, 3) + QPoint(7, 0)), Green);
    }
}

INSTANTIATE_TEST_SUITE_P(
    MapEditCodes, MapEditButtons,
    ::testing::Values(ButtonCase{"LeftPaintsWhite", 1, 0, 0, 0, 1, 0, false},
                      ButtonCase{"LeftOnAWhiteCellChangesNothing", 1, 0, 1, 0, 1, 0, false},
                      ButtonCase{"LeftOnAnUnknownValue", 1, 0, 7, 0, 1, 0, false},
                      ButtonCase{"ShiftLeftPaintsGrey", 1, 1, 4, 0, -1, 0, false},
                      ButtonCase{"ShiftLeftOnAGreyCellChangesNothing", 1, 1, -1, 0, -1, 0, false},
                      ButtonCase{"CtrlLeftPlacesAFlag", 1, 2, 4, 0, 4, 1, true},
                      ButtonCase{"CtrlLeftWithANumberOffTheTable", 1, 2, 4, 70, 4, 63, false},
                      ButtonCase{"ShiftCtrlLeftOnlyLimits", 1, 3, 4, 70, 4, 63, false},
                      ButtonCase{"AltLeftOnlyLimits", 1, 4, 0, 70, 0, 63, false},
                      ButtonCase{"AltShiftLeftOnlyLimits", 1, 5, 0, 70, 0, 63, false},
                      ButtonCase{"RightClears", 2, 0, 3, 70, 0, 70, false},
                      ButtonCase{"ShiftCtrlRightClears", 2, 3, 4, 70, 0, 70, false},
                      ButtonCase{"AltRightClears", 2, 4, -1, 0, 0, 0, false},
                      ButtonCase{"RightOnABlackCellChangesNothing", 2, 0, 0, 70, 0, 70, false},
                      ButtonCase{"LeftAndRightHeldDoNothing", 3, 0, 4, 70, 4, 70, false},
                      ButtonCase{"MiddleDoesNothing", 4, 0, 4, 70, 4, 70, false},
                      ButtonCase{"NoButtonDoesNothing", 0, 0, 4, 70, 4, 70, false},
                      ButtonCase{"CtrlWithNoButtonDoesNothing", 0, 2, 4, 0, 4, 0, false}),
    byName);

// ---- The same through Qt's mouse events ----------------------------------

struct EventCase
{
    const char *name;
    QEvent::Type type;
    Qt::MouseButton button;   // the one pressed, on a press
    Qt::MouseButtons buttons; // those held
    Qt::KeyboardModifiers modifiers;
    int flagNrBefore;
    int after, flagNrAfter;
};

using MapEditEvents = WithMapEdit<::testing::TestWithParam<EventCase>>;

// Cell (1, 2) holds 4 before the event.
TEST_P(MapEditEvents, MapButtonsAndModifiersToTheirCodes)
{
    const EventCase &c = GetParam();
    edit.SetTile(1, 2, 4);
    edit.Refresh();
    edit.setflagnr(int16_t(c.flagNrBefore));

    sendMouse(edit, c.type, QPointF(30.25, 50.75), c.button, c.buttons, c.modifiers);

    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(edit.GetTile(1, 2), c.after);
    EXPECT_EQ(edit.GetFlagNr(), c.flagNrAfter);
    EXPECT_EQ(edit.picture().pixel(22, 42), cellRgb(c.after));
}

constexpr auto Press = QEvent::MouseButtonPress;
constexpr auto Move = QEvent::MouseMove;
constexpr auto Left = Qt::LeftButton;
constexpr auto Right = Qt::RightButton;
constexpr auto Middle = Qt::MiddleButton;
constexpr auto None = Qt::NoButton;
constexpr auto NoMod = Qt::NoModifier;
constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Alt = Qt::AltModifier;

INSTANTIATE_TEST_SUITE_P(
    MapEditQtEvents, MapEditEvents,
    ::testing::Values(EventCase{"PressLeft", Press, Left, Left, NoMod, 0, 1, 0},
                      EventCase{"PressShiftLeft", Press, Left, Left, Shift, 0, -1, 0},
                      EventCase{"PressCtrlLeft", Press, Left, Left, Ctrl, 0, 4, 1},
                      EventCase{"PressAltLeft", Press, Left, Left, Alt, 70, 4, 63},
                      EventCase{"PressCtrlAltLeft", Press, Left, Left, Ctrl | Alt, 0, 4, 0},
                      EventCase{"PressShiftCtrlRight", Press, Right, Right, Shift | Ctrl, 70, 0, 70},
                      EventCase{"PressMiddle", Press, Middle, Middle, NoMod, 70, 4, 70},
                      // The button pressed counts, not the one already held.
                      EventCase{"PressRightWithLeftHeld", Press, Right, Left | Right, NoMod, 70, 0, 70},
                      EventCase{"PressLeftWithRightHeld", Press, Left, Left | Right, NoMod, 70, 1, 63},
                      EventCase{"MoveLeftHeld", Move, None, Left, NoMod, 70, 1, 63},
                      EventCase{"MoveShiftLeftHeld", Move, None, Left, Shift, 0, -1, 0},
                      EventCase{"MoveRightHeld", Move, None, Right, NoMod, 0, 0, 0},
                      EventCase{"MoveLeftAndRightHeld", Move, None, Left | Right, NoMod, 70, 4, 70},
                      EventCase{"MoveLeftAndMiddleHeld", Move, None, Left | Middle, NoMod, 70, 4, 70},
                      EventCase{"MoveNoButton", Move, None, None, NoMod, 70, 4, 70},
                      EventCase{"MoveNoButtonCtrl", Move, None, None, Ctrl, 0, 4, 0}),
    byName);

// ---- Flags by the mouse --------------------------------------------------

TEST_F(MapEditTest, CtrlDragLaysOneFlagPerCellEntered)
{
    press(edit, QPointF(70, 90), Qt::LeftButton, Qt::ControlModifier); // cell (3, 4)
    move(edit, QPointF(75.5, 95), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(edit.GetFlagNr(), 1);
    move(edit, QPointF(80, 90), Qt::LeftButton, Qt::ControlModifier); // the line
    move(edit, QPointF(90, 90), Qt::LeftButton, Qt::ControlModifier); // cell (4, 4)
    move(edit, QPointF(95, 85), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(edit.GetFlagNr(), 2);
    move(edit, QPointF(70, 90), Qt::LeftButton, Qt::ControlModifier); // back: entered again

    EXPECT_EQ(edited.count(), 6);
    EXPECT_EQ(edit.GetFlagNr(), 3);
    EXPECT_EQ(edit.GetNoFlags(), 3);
    EXPECT_EQ(flagAt(edit, 0), std::pair(3.0f, 4.0f));
    EXPECT_EQ(flagAt(edit, 1), std::pair(4.0f, 4.0f));
    EXPECT_EQ(flagAt(edit, 2), std::pair(3.0f, 4.0f));
    Scene scene;
    scene.rings = {{3, 4, Green}, {4, 4, Green}};
    EXPECT_TRUE(samePicture(edit.picture(), scene.image()));
}

TEST_F(MapEditTest, CtrlLeftOnTheCrossEmptiesTheCurrentFlagAtOnce)
{
    for (int col : {3, 4, 5})
        edit.MouseAction(1, 2, float(flagCentre(col, 4).x()), 90);
    edit.setflagnr(1);
    edit.Refresh();
    ASSERT_EQ(edit.picture().pixel(flagCentre(4, 4) + QPoint(7, 0)), Magenta);

    edit.MouseAction(1, 2, 10, 10);

    EXPECT_EQ(flagAt(edit, 1), std::pair(0.0f, 0.0f));
    EXPECT_EQ(edit.GetFlagNr(), 2);
    EXPECT_EQ(edit.GetTile(0, 0), 0);
    Scene scene;
    scene.rings = {{3, 4, Green}, {5, 4, Magenta}};
    EXPECT_TRUE(samePicture(edit.picture(), scene.image()));
}

// Deleting is one flag per press on the cross, or per entry into its cell
// during a drag: the moves of a hand resting on the cross delete nothing
// more, although the compaction brings the next flag under the pointer.
TEST_F(MapEditTest, ADragOnTheCrossDeletesOneFlagPerEntryIntoItsCell)
{
    for (int col = 1; col <= 5; ++col)
        edit.MouseAction(1, 2, float(flagCentre(col, 1).x()), 30);
    edit.setflagnr(1);
    auto count = [&] { return edit.GetNoFlags(); }; // as the window counts after each event

    press(edit, {10, 10}, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(count(), 4);
    for (qreal dx : {1, 2, 3}) {
        move(edit, {10 + dx, 10}, Qt::LeftButton, Qt::ControlModifier);
        EXPECT_EQ(count(), 4) << "move " << dx;
    }
    move(edit, {10, 19.6}, Qt::LeftButton, Qt::ControlModifier); // onto the line below: still the cross's square
    move(edit, {10, 10}, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(count(), 4);

    move(edit, {30, 30}, Qt::LeftButton, Qt::ControlModifier); // out to cell (1, 1)
    const int16_t afterLeaving = count();
    move(edit, {10, 10}, Qt::LeftButton, Qt::ControlModifier); // and in again
    EXPECT_EQ(count(), afterLeaving - 1);
    sendMouse(edit, QEvent::MouseButtonRelease, {10, 10}, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);

    press(edit, {10, 10}, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(count(), afterLeaving - 2) << "each press deletes one";
}

// ---- Fast strokes ---------------------------------------------------------

// The pointer reports where it is now and then: a stroke enters every cell
// on the line from the last cell it acted on to the cell under the next
// event, but draws no line through where the pointer left the grid.
struct StrokeCase
{
    const char *name;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    std::vector<QPointF> path; // the press, then the moves
    int32_t value;
    std::vector<std::pair<int, int>> cells; // those painted with value
    int edited;
};

using MapEditStrokes = WithMapEdit<::testing::TestWithParam<StrokeCase>>;

TEST_P(MapEditStrokes, FillTheCellsBetweenTwoEvents)
{
    const StrokeCase &c = GetParam();
    press(edit, c.path.front(), c.button, c.modifiers);
    for (size_t i = 1; i < c.path.size(); ++i)
        move(edit, c.path[i], c.button, c.modifiers);
    sendMouse(edit, QEvent::MouseButtonRelease, c.path.back(), c.button, Qt::NoButton, c.modifiers);

    Scene scene;
    for (const auto &[x, y] : c.cells)
        scene.cells[x][y] = c.value;
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            EXPECT_EQ(edit.GetTile(x, y), scene.cells[x][y]) << x << ", " << y;
    EXPECT_TRUE(samePicture(edit.picture(), scene.image()));
    EXPECT_EQ(edited.count(), c.edited) << "one Edited per cell entered and per event";
    EXPECT_EQ(document.stepCount(), 1) << "the stroke is one undo step";
}

INSTANTIATE_TEST_SUITE_P(
    MapEditFastStrokes, MapEditStrokes,
    ::testing::Values(
        // 140 px from cell (1, 2) to cell (8, 2) in one move.
        StrokeCase{"Horizontal", Qt::LeftButton, {}, {{30, 50}, {170, 50}}, 1,
                   {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}}, 8},
        // 23 px from the right of cell (0, 1) to the left of cell (2, 1).
        StrokeCase{"JustOverACell", Qt::LeftButton, {}, {{18, 30}, {41.5, 30}}, 1, {{0, 1}, {1, 1}, {2, 1}}, 3},
        StrokeCase{"Diagonal", Qt::LeftButton, Qt::ShiftModifier, {{30, 30}, {130, 90}}, -1,
                   {{1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 3}, {6, 4}}, 6},
        StrokeCase{"Upwards", Qt::LeftButton, {}, {{310, 310}, {310, 250}}, 1, {{15, 15}, {15, 14}, {15, 13}, {15, 12}}, 4},
        // An event on the lines between cells acts on nothing; the next one
        // in a cell fills from the last cell acted on.
        StrokeCase{"OverTheLines", Qt::LeftButton, {}, {{30, 50}, {80, 50}, {130, 50}}, 1,
                   {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}}, 7},
        StrokeCase{"OffTheGridAndBack", Qt::LeftButton, {}, {{30, 50}, {-30, 50}, {130, 50}}, 1, {{1, 2}, {6, 2}}, 3},
        StrokeCase{"PastTheRightEdgeAndBack", Qt::LeftButton, {}, {{250, 50}, {345, 50}, {250, 150}}, 1,
                   {{12, 2}, {12, 7}}, 2},
        // Slow: within one cell and into its neighbours, nothing is added.
        StrokeCase{"Slow", Qt::LeftButton, {}, {{30, 50}, {35, 55}, {50, 50}, {70, 70}, {70, 90}}, 1,
                   {{1, 2}, {2, 2}, {3, 3}, {3, 4}}, 5}),
    byName);

TEST_F(MapEditTest, ACtrlJumpLaysTheFlagsOfTheCellsBetweenInOrder)
{
    press(edit, flagCentre(2, 5), Qt::LeftButton, Qt::ControlModifier);
    move(edit, flagCentre(6, 5), Qt::LeftButton, Qt::ControlModifier);
    move(edit, flagCentre(8, 7), Qt::LeftButton, Qt::ControlModifier);

    const std::vector<std::pair<float, float>> route = {{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 6}, {8, 7}};
    ASSERT_EQ(edit.GetNoFlags(), int16_t(route.size()));
    for (size_t j = 0; j < route.size(); ++j)
        EXPECT_EQ(flagAt(edit, int(j)), route[j]) << "flag " << j;
    EXPECT_EQ(edit.GetFlagNr(), 7);
    EXPECT_EQ(edited.count(), 7);
}

// The 64th flag is drawn while the current number is 64, past the table, and
// only then brought back to 63: no ring is magenta until the next Refresh.
TEST_F(MapEditTest, SixtyFourthFlagLeavesEveryRingGreenAndTheNumberAt63)
{
    Scene scene;
    for (int i = 1; i <= 64; ++i) {
        const int col = i % 16, row = i / 16;
        edit.MouseAction(1, 2, float(flagCentre(col, row).x()), float(flagCentre(col, row).y()));
        scene.rings.push_back({col, row, Green});
    }
    EXPECT_EQ(edited.count(), 64);
    EXPECT_EQ(edit.GetFlagNr(), 63);
    EXPECT_EQ(edit.GetNoFlags(), 64);
    EXPECT_EQ(flagAt(edit, 63), std::pair(0.0f, 4.0f));
    EXPECT_TRUE(samePicture(edit.picture(), scene.image()));

    edit.Refresh();
    scene.rings.back().colour = Magenta;
    EXPECT_TRUE(samePicture(edit.picture(), scene.image()));
}

} // namespace
} // namespace mobrex

namespace mobrex {
namespace {

// Without a window around it nothing redraws the rings between events, so
// here the grid alone must find every ring whose colour changed.
TEST(MapEditPartialRedraw, AloneGivesThePictureOfTheWholeRedraw)
{
    MapDocument partialDoc, wholeDoc;
    MapEdit partial(partialDoc), whole(wholeDoc);
    whole.setPartialRedraw(false);
    std::mt19937 random(7);
    for (int step = 0; step < 5000; ++step) {
        const int button = random() % 4 ? 1 : 2;
        const int shift = random() % 3 ? 2 : int(random() % 3);
        const float x = float(20 * (random() % 16) + 10), y = float(20 * (random() % 16) + 10);
        const bool press = random() % 2;
        const int16_t nr = int16_t(random() % 70);
        for (MapEdit *edit : {&partial, &whole}) {
            if (step % 37 == 0)
                edit->setflagnr(nr); // as the window's flag bar does, without its ring redraw
            edit->MouseAction(button, shift, x, y, press);
            if (step % 11 == 0)
                edit->GetNoFlags(); // the compaction the window's count brings
        }
        ASSERT_EQ(partial.picture(), whole.picture()) << "step " << step;
    }
}

} // namespace
} // namespace mobrex

namespace mobrex {
namespace {

// The pointer's cell is only reported: moves with no button keep the
// events and redraws of the mouse handling (an Edited for each, no
// redraw), and the cell is said once per cell entered.
TEST_F(MapEditTest, ReportsTheCellUnderThePointerWithoutChangingTheMouseRules)
{
    edit.SetTile(3, 4, 1);
    edit.Refresh();
    const QImage before = edit.picture();
    QSignalSpy hovered(&edit, &MapEdit::cellHovered);

    move(edit, QPointF(70.5, 90.25), Qt::NoButton);          // cell (3, 4)
    move(edit, QPointF(75, 85), Qt::NoButton);               // the same cell
    move(edit, QPointF(80.0, 90.25), Qt::NoButton);          // the line right of it: cell (4, 4)
    move(edit, QPointF(330, 90), Qt::NoButton);              // off the grid: no Edited either
    press(edit, QPointF(10, 30), Qt::RightButton);           // cell (0, 1), a press
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&edit, &leave);

    EXPECT_EQ(edited.count(), 4);
    EXPECT_EQ(edit.picture(), before);
    EXPECT_EQ(edit.GetTile(3, 4), 1);
    const QList<QPoint> expected = {{3, 4}, {4, 4}, {-1, -1}, {0, 1}, {-1, -1}};
    ASSERT_EQ(hovered.count(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(QPoint(hovered[i][0].toInt(), hovered[i][1].toInt()), expected[i]) << i;
}

} // namespace
} // namespace mobrex

namespace mobrex {
namespace {

// On screen the grid's picture goes into the window's backing store as it
// is, without a painter, while the Pen is active and the route hidden: what
// the window shows is what the grid draws, with the route shown as well.
TEST(MapEditOnScreen, ShowsItsPictureAsPaintedThroughAPainter)
{
    MapDocument document;
    QWidget window;
    window.resize(340, 340);
    auto *edit = new MapEdit(document, &window);
    edit->move(10, 10);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (bool routeShown : {false, true}) {
        SCOPED_TRACE(routeShown);
        edit->setRouteShown(routeShown);
        edit->MouseAction(1, 0, 50, 50, true);
        edit->MouseAction(1, 2, 90, 30, true);
        const QImage screen = onScreen(window).copy(QRect(edit->pos(), edit->size()));
        EXPECT_TRUE(screen.convertToFormat(QImage::Format_RGB32) == edit->shownPicture().convertToFormat(QImage::Format_RGB32));
    }
}

} // namespace
} // namespace mobrex
