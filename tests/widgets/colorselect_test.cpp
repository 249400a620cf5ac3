/*
 * Tests ColorSelect, a selector with one 0 to 255 scroll bar per component, a caption label for
 * each and a swatch that asks FakeServices for a picked colour. The fixture records, at every
 * Change, what the bars, the swatch and the selector's foreground show. A test can then check that
 * the swatch and foreground had already followed the bars when Change came. setColour moves to a
 * start colour and forgets the Changes that took, and changedColours turns the record into one
 * colour per Change. The cases cover setting and reading components, label clicks, the dialog,
 * sizing, focus order and the bars' palette.
 */
#include "colorselect.h"

#include "clicklabel.h"
#include "colour.h"
#include "fakeservices.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace mobrex {
namespace {

// What the selector shows at one Change: the bars, the swatch and its own
// foreground colour.
struct Shown
{
    // The three bar values read as red, green and blue, in the order of Color[0] to Color[2].
    QColor bars;
    QColor swatch;
    QColor foreground;
};

class ColorSelectTest : public ::testing::Test
{
protected:
    ColorSelectTest()
    {
        // The snapshot is taken inside the signal, so it shows the state at the moment Change is
        // raised; this slot is connected first, so it records before any slot a test adds.
        QObject::connect(&select, &ColorSelect::Change, [this] { changes.push_back(shown()); });
    }

    Shown shown() const
    {
        return {QColor(select.Color[0]->value(), select.Color[1]->value(), select.Color[2]->value()),
                select.ColorPct->palette().color(QPalette::Window), select.palette().color(QPalette::WindowText)};
    }

    // Each value is cast to int16_t as setcolor takes it; the Changes these calls raise are
    // dropped, so a test starts from an empty record.
    void setColour(int r, int g, int b)
    {
        select.setcolor(0, int16_t(r));
        select.setcolor(1, int16_t(g));
        select.setcolor(2, int16_t(b));
        changes.clear();
    }

    // The colour after each Change, checking that swatch and foreground
    // already showed it when the Change came.
    std::vector<QColor> changedColours() const
    {
        std::vector<QColor> colours;
        for (const Shown &s : changes) {
            // A Change raised before the swatch or the foreground caught up with the bars fails
            // here.
            EXPECT_EQ(s.swatch, s.bars);
            EXPECT_EQ(s.foreground, s.bars);
            colours.push_back(s.bars);
        }
        return colours;
    }

    FakeServices services;
    ColorSelect select{services};
    std::vector<Shown> changes;
};

TEST_F(ColorSelectTest, StartsBlackWithItsChildrenInPlace)
{
    EXPECT_EQ(select.size(), QSize(160, 49));
    // The swatch takes the full height at the left edge; the bars end at 80 + 80 = 160, the
    // selector's width.
    EXPECT_EQ(select.ColorPct->geometry(), QRect(0, 0, 33, 49));
    EXPECT_EQ(select.ColorPct->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(select.palette().color(QPalette::WindowText), QColor(Qt::black));

    const QString captions[3] = {"&Red:", "&Green:", "&Blue:"};
    const uint32_t captionColours[3] = {RGB(192, 0, 0), RGB(0, 192, 0), RGB(0, 0, 192)};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Rows are 16 pixels apart but 17 tall, so neighbouring labels and bars overlap by one
        // pixel row.
        EXPECT_EQ(select.lbl[i]->geometry(), QRect(32, 16 * i, 41, 17));
        EXPECT_EQ(select.lbl[i]->text(), captions[i]);
        EXPECT_EQ(select.lbl[i]->palette().color(QPalette::WindowText), ColorFromRgb(captionColours[i]));
        // Only the right-alignment bit is checked; other alignment flags may be set too.
        EXPECT_TRUE(select.lbl[i]->alignment() & Qt::AlignRight);
        EXPECT_EQ(select.lbl[i]->buddy(), select.Color[i]);

        const QScrollBar *bar = select.Color[i];
        EXPECT_EQ(bar->geometry(), QRect(80, 16 * i, 80, 17));
        EXPECT_EQ(bar->orientation(), Qt::Horizontal);
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), 255);
        EXPECT_EQ(bar->singleStep(), 1);
        EXPECT_EQ(bar->pageStep(), 16);
        EXPECT_EQ(bar->value(), 0);
        EXPECT_EQ(select.getcolor(int16_t(i)), 0);
    }
}

struct SetCase
{
    int16_t index;
    int16_t value;
    QColor after;
};

void PrintTo(const SetCase &c, std::ostream *os)
{
    *os << "setcolor(" << c.index << ", " << c.value << ")";
}

class ColorSelectSetTest : public ColorSelectTest, public ::testing::WithParamInterface<SetCase>
{
};

TEST_P(ColorSelectSetTest, KeepsTheLowEightBitsOfAValidComponent)
{
    const SetCase &c = GetParam();
    // The selector starts black, so after is the whole colour expected once one component is set
    // from there.
    select.setcolor(c.index, c.value);
    EXPECT_EQ(select.getcolor(0), c.after.red());
    EXPECT_EQ(select.getcolor(1), c.after.green());
    EXPECT_EQ(select.getcolor(2), c.after.blue());
    // A Change is expected only when the bar moved, which from black means the colour is no longer
    // black.
    const std::vector<QColor> expected = c.after == QColor(Qt::black) ? std::vector<QColor>{} : std::vector{c.after};
    EXPECT_EQ(changedColours(), expected);
}

// 300 keeps its low eight bits, 300 - 256 = 44; -1 is 0xFFFF as int16_t, giving 255; 256 gives 0
// and moves nothing; indices 3 and -1 change nothing.
INSTANTIATE_TEST_SUITE_P(Values, ColorSelectSetTest,
                         ::testing::Values(SetCase{0, 200, QColor(200, 0, 0)}, SetCase{1, 300, QColor(0, 44, 0)},
                                           SetCase{2, -1, QColor(0, 0, 255)}, SetCase{0, 256, QColor(0, 0, 0)},
                                           SetCase{3, 10, QColor(0, 0, 0)}, SetCase{-1, 10, QColor(0, 0, 0)}));

TEST_F(ColorSelectTest, GetcolorHasNothingOutsideTheThreeComponents)
{
    setColour(1, 2, 3);
    for (int16_t index : {int16_t(-1), int16_t(3), int16_t(32767)})
        EXPECT_EQ(select.getcolor(index), std::nullopt) << index;
}

TEST_F(ColorSelectTest, RaisesChangeOnlyForBarsThatMove)
{
    // Setting zero on a bar already at zero raises no Change.
    for (int16_t i = 0; i < 3; ++i)
        select.setcolor(i, 0);
    EXPECT_TRUE(changes.empty());

    setColour(10, 0, 30);
    for (int16_t i = 0; i < 3; ++i)
        select.setcolor(i, 0);
    // From (10, 0, 30): red to 0 raises one Change, green stays, blue to 0 raises the second.
    EXPECT_EQ(changedColours(), (std::vector{QColor(0, 0, 30), QColor(0, 0, 0)}));
}

TEST_F(ColorSelectTest, RaisesChangeWhenTheUserMovesABar)
{
    // What the arrow and the trough of a bar do.
    select.Color[1]->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Blue moves by the page step of 16 while green keeps the 1 from the single step.
    select.Color[2]->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(changedColours(), (std::vector{QColor(0, 1, 0), QColor(0, 1, 16)}));
}

TEST_F(ColorSelectTest, ClickOnALabelInvertsItsComponent)
{
    setColour(100, 0, 255);
    // Each click takes 255 minus the component: 255 - 100 = 155, 255 - 0 = 255, 255 - 255 = 0.
    const std::vector<QColor> once{QColor(155, 0, 255), QColor(155, 255, 255), QColor(155, 255, 0)};
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(select.lbl[i], Qt::LeftButton);
    EXPECT_EQ(changedColours(), once);

    changes.clear();
    QTest::mouseClick(select.lbl[0], Qt::LeftButton);
    // A second click on red inverts it back: 255 - 155 = 100.
    EXPECT_EQ(changedColours(), std::vector{QColor(100, 255, 0)});
}

TEST_F(ColorSelectTest, ClickOnALabelIsTakenBackByReleasingOutside)
{
    QTest::mousePress(select.lbl[0], Qt::LeftButton);
    // Releasing at (-5, 5), left of the label, is not a click, and neither is a right-button
    // click.
    QTest::mouseRelease(select.lbl[0], Qt::LeftButton, {}, QPoint(-5, 5));
    QTest::mouseClick(select.lbl[1], Qt::RightButton);
    EXPECT_TRUE(changes.empty());
}

TEST_F(ColorSelectTest, PickedColourArrivesOneComponentAtATime)
{
    services.colourReplies.push_back(QColor(0x56, 0x34, 0x12));
    QTest::mouseClick(select.ColorPct, Qt::LeftButton);
    EXPECT_EQ(services.colourDialogs, 1);
    // The picked 0x56, 0x34, 0x12 are 86, 52, 18, set red first, then green, then blue, with a
    // Change for each.
    EXPECT_EQ(changedColours(), (std::vector{QColor(86, 0, 0), QColor(86, 52, 0), QColor(86, 52, 18)}));

    // The swatch really paints it.
    select.show();
    // Pixel (16, 24) is near the middle of the 33 x 49 swatch.
    EXPECT_EQ(select.ColorPct->grab().toImage().pixelColor(16, 24), QColor(86, 52, 18));

    // Components that stay as they are raise nothing.
    changes.clear();
    services.colourReplies.push_back(QColor(86, 99, 18));
    QTest::mouseClick(select.ColorPct, Qt::LeftButton);
    // Only green differs from the colour shown, so one Change comes.
    EXPECT_EQ(changedColours(), std::vector{QColor(86, 99, 18)});
}

// Whoever makes one pick one step hears of the dialog's opening before it
// shows and of its close after the last Change, picked or cancelled.
TEST_F(ColorSelectTest, TheDialogIsBracketedAroundItsChanges)
{
    QStringList heard;
    QObject::connect(&select, &ColorSelect::colourDialogOpened, [&] { heard << "opened"; });
    QObject::connect(&select, &ColorSelect::Change, [&] { heard << "change"; });
    QObject::connect(&select, &ColorSelect::colourDialogClosed, [&] { heard << "closed"; });
    // The first dialog picks; the second is cancelled and gives opened and closed with no Change
    // between.
    services.colourReplies = {QColor(1, 2, 3), std::nullopt};
    QTest::mouseClick(select.ColorPct, Qt::LeftButton);
    QTest::mouseClick(select.ColorPct, Qt::LeftButton);
    EXPECT_EQ(heard, (QStringList{"opened", "change", "change", "change", "closed", "opened", "closed"}));
}

TEST_F(ColorSelectTest, CancelledDialogChangesNothing)
{
    setColour(1, 2, 3);
    // Cancelled as the services report it, and as Qt's own dialog does.
    services.colourReplies = {std::nullopt, QColor()};
    QTest::mouseClick(select.ColorPct, Qt::LeftButton);
    QTest::mouseClick(select.ColorPct, Qt::LeftButton);
    EXPECT_EQ(services.colourDialogs, 2);
    EXPECT_TRUE(changes.empty());
    // The bars and swatch still show the colour set before both dialogs.
    EXPECT_EQ(shown().bars, QColor(1, 2, 3));
    EXPECT_EQ(shown().swatch, QColor(1, 2, 3));
}

TEST_F(ColorSelectTest, SwatchFollowsTheBarsThroughNestedChanges)
{
    // A handler that holds red at 100 or below moves the bar again while
    // its first change is still being reported.
    QObject::connect(&select, &ColorSelect::Change, [this] {
        if (select.Color[0]->value() > 100)
            select.setcolor(0, 100);
    });
    select.setcolor(0, 200);
    EXPECT_EQ(select.getcolor(0), 100);
    // After both Changes the swatch and foreground show 100, the bar's final value, not the 200
    // the outer call set.
    EXPECT_EQ(shown().swatch, QColor(100, 0, 0));
    EXPECT_EQ(shown().foreground, QColor(100, 0, 0));
    // Two records: 200 from the outer Change, then 100 from the nested one, after which the
    // handler stops.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes.back().swatch, QColor(100, 0, 0));
}

struct SizeCase
{
    QSize asked;
    QSize result;
};

void PrintTo(const SizeCase &c, std::ostream *os)
{
    *os << c.asked.width() << " x " << c.asked.height();
}

class ColorSelectSizeTest : public ColorSelectTest, public ::testing::WithParamInterface<SizeCase>
{
};

TEST_P(ColorSelectSizeTest, KeepsItsHeightAndStretchesOnlyTheBars)
{
    // Sized before it is shown, as a window lays it out.
    select.resize(GetParam().asked);
    select.show();
    // A width under 160 grows to 160 and a wider one stays; the height is always 49. For 304 wide,
    // the bars get 304 - 80 = 224.
    EXPECT_EQ(select.size(), GetParam().result);
    const int barWidth = GetParam().result.width() - 80;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(select.Color[i]->geometry(), QRect(80, 16 * i, barWidth, 17)) << i;
        EXPECT_EQ(select.lbl[i]->geometry(), QRect(32, 16 * i, 41, 17)) << i;
    }
    EXPECT_EQ(select.ColorPct->geometry(), QRect(0, 0, 33, 49));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ColorSelectSizeTest,
                         ::testing::Values(SizeCase{{100, 49}, {160, 49}}, SizeCase{{304, 49}, {304, 49}},
                                           SizeCase{{304, 300}, {304, 49}}, SizeCase{{200, 5}, {200, 49}}));

TEST_F(ColorSelectTest, TabRunsFromTheSwatchUpTheBars)
{
    std::vector<QWidget *> order;
    // The walk takes the first three tab-focusable widgets after the swatch and stops early if the
    // chain wraps back to it.
    for (QWidget *w = select.ColorPct->nextInFocusChain(); w != select.ColorPct && order.size() < 3;
         w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            order.push_back(w);
    EXPECT_TRUE(select.ColorPct->focusPolicy() & Qt::TabFocus);
    // Tab goes from the swatch to blue, green and red, the reverse of their index order.
    EXPECT_EQ(order, (std::vector<QWidget *>{select.Color[2], select.Color[1], select.Color[0]}));
}

TEST_F(ColorSelectTest, AccessKeyFocusesItsBar)
{
    select.show();
    select.activateWindow();
    // The access keys come from the & in the captions and reach a bar through its label's buddy;
    // they act only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&select));
    QTest::keyClick(&select, Qt::Key_G, Qt::AltModifier);
    EXPECT_TRUE(select.Color[1]->hasFocus());
    QTest::keyClick(&select, Qt::Key_B, Qt::AltModifier);
    EXPECT_TRUE(select.Color[2]->hasFocus());
}

// A child is grabbed with an alpha channel, a window without one.
QImage picture(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The style draws a bar's arrows in the foreground colour. The selector's
// own foreground, the colour being chosen, must not reach its bars: on a white
// background they would have white arrows on a light trough.
TEST_F(ColorSelectTest, BarsLookLikeBarsOfTheirOwnWhateverTheColour)
{
    setColour(255, 255, 255);
    ASSERT_EQ(select.palette().color(QPalette::WindowText), QColor(Qt::white));
    select.show();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QScrollBar plain(Qt::Horizontal);
        plain.setRange(0, 255);
        plain.setPageStep(16);
        // setColour left every bar at 255, so the plain bar gets the same range, page step and
        // value to match.
        plain.setValue(255);
        plain.resize(select.Color[i]->size());
        plain.show();
        // The two grabs must match pixel for pixel, so the bar's arrows are drawn as a plain
        // bar's.
        EXPECT_EQ(picture(select.Color[i]), picture(&plain));
    }
}

TEST_F(ColorSelectTest, BarsTakeTheirForegroundFromAboveTheSelector)
{
    // Checks that all three bars share one foreground and returns it.
    auto foregroundOfBars = [this] {
        const QColor c = select.Color[0]->palette().color(QPalette::WindowText);
        for (const QScrollBar *bar : select.Color)
            EXPECT_EQ(bar->palette().color(QPalette::WindowText), c);
        return c;
    };
    setColour(255, 255, 255);
    // Unparented, the bars take the application's foreground for the selector, not the selector's
    // own white.
    EXPECT_EQ(foregroundOfBars(), QApplication::palette(&select).color(QPalette::WindowText));

    QWidget frame;
    QPalette blue = frame.palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    frame.setPalette(blue);
    // Reparenting under the frame brings its blue down to the bars.
    select.setParent(&frame);
    EXPECT_EQ(foregroundOfBars(), QColor(Qt::blue));

    // Later changes above arrive too, and the selector keeps its own colour.
    blue.setColor(QPalette::WindowText, Qt::darkGreen);
    frame.setPalette(blue);
    EXPECT_EQ(foregroundOfBars(), QColor(Qt::darkGreen));
    EXPECT_EQ(select.palette().color(QPalette::WindowText), QColor(Qt::white));
    select.setParent(nullptr); // the frame goes first and must not take the selector with it
}

TEST_F(ColorSelectTest, BarsFollowAChangeOfTheApplicationsPalette)
{
    setColour(255, 255, 255);
    // The application palette is put back at the end, so later tests see the one they started
    // with.
    const QPalette before = QApplication::palette();
    QPalette changed = before;
    changed.setColor(QPalette::WindowText, QColor(1, 2, 3));
    QApplication::setPalette(changed);
    QApplication::processEvents(); // the change reaches the widgets as an event
    for (const QScrollBar *bar : select.Color)
        EXPECT_EQ(bar->palette().color(QPalette::WindowText), QColor(1, 2, 3));
    QApplication::setPalette(before);
    QApplication::processEvents();
}

} // namespace
} // namespace mobrex
