/*
 * Checks the main window's value handlers by driving its widgets directly and reading back the
 * label or view each one rewrites: the angle's wrap, the race height shown in halves, the extra
 * height kept from taking the total below one, and the current flag held to the count of placed
 * flags. Every test builds its own form through makeForm and reaches the widgets through ui. The
 * last part watches Timer1 and checks that a burst of changes, or any toolbar click whether its
 * key is known or not, ends in one armed redraw and changes nothing else.
 */
#include "mainformtest.h"

#include <QLocale>
#include <QTest>

namespace mobrex::test {
namespace {

using Handlers = MainFormTest;

// 1 to 359 show as set; 360 comes back as 0 in both the box and the label.
TEST_F(Handlers, AngleOf360WrapsToZero)
{
    MainForm &f = makeForm();
    for (int angle : {1, 15, 359}) {
        ui(f).AngleSB->setValue(angle);
        EXPECT_EQ(ui(f).Angle->text(), QString::number(angle));
    }
    ui(f).AngleSB->setValue(360);
    EXPECT_EQ(ui(f).AngleSB->value(), 0);
    EXPECT_EQ(ui(f).Angle->text(), QStringLiteral("0"));
}

TEST_F(Handlers, RaceHeightShowsHalvesWithTheLocalesDecimalPoint)
{
    MainForm &f = makeForm();
    // Built from the running locale so the test holds anywhere: value 3 reads "1.5" with a point
    // and "1,5" with a comma.
    const QString half = QLocale().decimalPoint() + QLatin1Char('5');
    const struct
    {
        int value;
        QString text;
    } cases[] = {{3, "Race Height: 1" + half}, {4, "Race Height: 2"}, {0, "Race Height: 0"}, {1, "Race Height: 0" + half}};
    for (const auto &c : cases) {
        ui(f).MatrixHeightSB[0]->setValue(c.value);
        EXPECT_EQ(ui(f).MatrixHeighttestlbl[0]->text(), c.text) << c.value;
    }
}

TEST_F(Handlers, LoweringTheRaceHeightRaisesTheExtraHeightToKeepOne)
{
    MainForm &f = makeForm();
    // The extra height's minimum is 1 minus the race height, 1 - 5 = -4, so -10 is held at -4 and
    // the total 5 + (-4) stays 1.
    ui(f).MatrixHeightSB[0]->setValue(5);
    EXPECT_EQ(ui(f).MatrixHeightSB[1]->minimum(), -4);
    ui(f).MatrixHeightSB[1]->setValue(-10);
    EXPECT_EQ(ui(f).MatrixHeightSB[1]->value(), -4);
    EXPECT_EQ(ui(f).MatrixHeighttestlbl[1]->text(), QStringLiteral("Max matrix height: 1"));

    // A race height of 4 lifts the minimum to -3, and the extra value is raised with it: 4 + (-3)
    // keeps the total at 1.
    ui(f).MatrixHeightSB[0]->setValue(4);
    EXPECT_EQ(ui(f).MatrixHeightSB[1]->value(), -3);
    EXPECT_EQ(ui(f).MatrixHeighttestlbl[0]->text(), QStringLiteral("Race Height: 2"));
    EXPECT_EQ(ui(f).MatrixHeighttestlbl[1]->text(), QStringLiteral("Max matrix height: 1"));

    // The max label shows the raw sum 4 + 6 = 10, not halves as the race label does.
    ui(f).MatrixHeightSB[1]->setValue(6);
    EXPECT_EQ(ui(f).MatrixHeighttestlbl[1]->text(), QStringLiteral("Max matrix height: 10"));
}

TEST_F(Handlers, PlacedFlagsAreCountedAndTheCurrentFlagStopsAfterTheLast)
{
    MainForm &f = makeForm();
    // With no flags placed only flag 0 exists, so 5 is held at 0.
    ui(f).CurFlagSB->setValue(5);
    EXPECT_EQ(ui(f).CurFlagSB->value(), 0);
    EXPECT_EQ(ui(f).CurFlagNr->text(), QStringLiteral("Current Flag Nr.: 0"));

    const QPoint cells[] = {{1, 1}, {2, 3}, {4, 5}};
    for (int n = 1; n <= 3; ++n) {
        placeFlag(cells[n - 1].x(), cells[n - 1].y());
        EXPECT_EQ(ui(f).NoFlags->text(), QStringLiteral("Total Flags: %1").arg(n));
        EXPECT_EQ(ui(f).CurFlagNr->text(), QStringLiteral("Current Flag Nr.: %1").arg(n));
        EXPECT_EQ(ui(f).CurFlagSB->value(), n);
        // The current flag is the free entry after the last one.
        EXPECT_EQ(ui(f).FlagXY->text(), QStringLiteral("X: 0 - Y: 0"));
    }

    // The largest current flag is the count, 3, the free entry after flags 0 to 2; the grid's own
    // number follows the box.
    ui(f).CurFlagSB->setValue(10);
    EXPECT_EQ(ui(f).CurFlagSB->value(), 3);
    EXPECT_EQ(ui(f).MapEdit1->GetFlagNr(), 3);
    EXPECT_EQ(ui(f).CurFlagNr->text(), QStringLiteral("Current Flag Nr.: 3"));
    EXPECT_EQ(ui(f).FlagXY->text(), QStringLiteral("X: 0 - Y: 0"));

    // Flags count from 0, so flag 1 is the second placed, at (2, 3).
    ui(f).CurFlagSB->setValue(1);
    EXPECT_EQ(ui(f).MapEdit1->GetFlagNr(), 1);
    EXPECT_EQ(ui(f).CurFlagNr->text(), QStringLiteral("Current Flag Nr.: 1"));
    EXPECT_EQ(ui(f).FlagXY->text(), QStringLiteral("X: 2 - Y: 3"));
}

TEST_F(Handlers, DistanceBarsMoveTheGaugeAndTheLabelShowsTheCarDistance)
{
    MainForm &f = makeForm();
    // Each bar sets its own gauge entry; only bar 1 writes the car distance label, so 77 on bar 0
    // leaves it at 20.
    ui(f).DistViewSB[1]->setValue(20);
    EXPECT_EQ(ui(f).CarDistLbl->text(), QStringLiteral("20"));
    EXPECT_EQ(ui(f).DistView1->Dist[1], 20.0f);
    ui(f).DistViewSB[0]->setValue(77);
    EXPECT_EQ(ui(f).CarDistLbl->text(), QStringLiteral("20"));
    EXPECT_EQ(ui(f).DistView1->Dist[0], 77.0f);
    EXPECT_EQ(ui(f).DistView1->Dist[1], 20.0f);
}

TEST_F(Handlers, ScreenSizeLabelIsRewrittenByItsHandler)
{
    MainForm &f = makeForm();
    ui(f).ScreensizeSB->setValue(190);
    EXPECT_EQ(ui(f).Screensize->text(), QStringLiteral("Screen Size: 190"));
}

// --- Redraws through Timer1 ---------------------------------------------------

TEST_F(Handlers, ABurstOfColourChangesGivesOneRedraw)
{
    MainForm &f = makeForm();
    runTimer();
    // Counts every timeout from here on.
    QSignalSpy runs(&timer(f), &OneShotTimer::timeout);
    // Four changes before the wait must fold into one timeout, not queue four redraws.
    ui(f).ColorSelect1->setcolor(0, 10);
    ui(f).ColorSelect1->setcolor(1, 20);
    ui(f).ColorSelect1->setcolor(2, 30);
    ui(f).ColorSelect1->setcolor(0, 40);
    QTest::qWait(300);
    EXPECT_EQ(runs.count(), 1);
}

struct ButtonCase
{
    const char *key;
    QStringList dialogs;
};

// Lets gtest name a failing case by its key.
void PrintTo(const ButtonCase &c, std::ostream *os)
{
    *os << '"' << c.key << '"';
}

class ToolbarKey : public MainFormTest, public ::testing::WithParamInterface<ButtonCase>
{
};

// Whatever the key, known or not, the click asks for a redraw. An unknown
// key runs no command; on a fresh window with no file chosen and the
// dialogs cancelled, none of the known ones changes anything either.
TEST_P(ToolbarKey, ArmsTheRefresh)
{
    MainForm &f = makeForm();
    runTimer();
    // Nothing is pending before the click, so an armed timer afterwards comes from the click
    // alone.
    ASSERT_FALSE(timer(f).isArmed());
    const std::string before = values();
    click(f, QLatin1String(GetParam().key));
    EXPECT_TRUE(timer(f).isArmed());
    EXPECT_EQ(services.fileDialogs, GetParam().dialogs);
    if (GetParam().dialogs.isEmpty()) {
        EXPECT_TRUE(services.messages.isEmpty());
    }
    EXPECT_TRUE(services.starts.isEmpty());
    EXPECT_EQ(values(), before);
}

// Matching is exact: "New" and "save " differ from known keys only by case or a trailing space and
// open no dialog, and "" is no key at all.
INSTANTIATE_TEST_SUITE_P(Cases, ToolbarKey,
                         ::testing::Values(ButtonCase{"new", {}}, ButtonCase{"open", {"open"}}, ButtonCase{"save", {"save"}},
                                           ButtonCase{"Test", {}}, ButtonCase{"New", {}}, ButtonCase{"save ", {}},
                                           ButtonCase{"", {}}),
                         [](const auto &info) { return std::to_string(info.index); });

} // namespace
} // namespace mobrex::test
