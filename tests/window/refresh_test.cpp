#include "mainformtest.h"

#include <QLocale>

#include <functional>

namespace mobrex::test {
namespace {

constexpr QRgb Black = 0xff000000;
constexpr QRgb White = 0xffffffff;
constexpr QRgb Green = 0xff00ff00;
constexpr QRgb Magenta = 0xffff00ff;
constexpr QRgb Yellow = 0xffffff00;

// The middle of cell (x, y) in the grid's picture.
QRgb cellPixel(const MainForm &f, int x, int y)
{
    return ui(f).MapEdit1->picture().pixel(20 * x + 10, 20 * y + 10);
}

// A pixel on the outer ring of the flag on cell (x, y).
QRgb ringPixel(const MainForm &f, int x, int y)
{
    return ui(f).MapEdit1->picture().pixel(20 * x + 10 + 7, 20 * y + 10);
}

using Redraws = MainFormTest;

TEST_F(Redraws, Timer1RedrawsTheGridAndTheGauge)
{
    MainForm &f = makeForm();
    runTimer();
    // Both set without a redraw of their own.
    ui(f).MapEdit1->SetTile(3, 4, 1);
    ui(f).DistView1->Dist[1] = 40;
    ASSERT_EQ(cellPixel(f, 3, 4), Black);
    ASSERT_EQ(ui(f).DistView1->picture().pixel(8, 152 - 40), Black); // the gauge's centre line

    timer(f).Arm();
    runTimer();
    EXPECT_EQ(cellPixel(f, 3, 4), White);
    EXPECT_EQ(ui(f).DistView1->picture().pixel(8, 152 - 40), Yellow); // a marker
}

TEST_F(Redraws, PickingAnotherCurrentFlagRedrawsTheRingsAtOnce)
{
    MainForm &f = makeForm();
    placeFlag(1, 1);
    placeFlag(2, 3);
    // The current flag is the free entry after them.
    ASSERT_EQ(ringPixel(f, 1, 1), Green);
    ASSERT_EQ(ringPixel(f, 2, 3), Green);

    // Looked at before any timer can run.
    ui(f).CurFlagSB->setValue(0);
    EXPECT_EQ(ringPixel(f, 1, 1), Magenta);
    EXPECT_EQ(ringPixel(f, 2, 3), Green);
    ui(f).CurFlagSB->setValue(1);
    EXPECT_EQ(ringPixel(f, 1, 1), Green);
    EXPECT_EQ(ringPixel(f, 2, 3), Magenta);
}

struct WindowCase
{
    const char *name;
    std::function<void(MainForm &)> before; // runs before the timer is let run out
    std::function<void(MainForm &)> change;
};

void PrintTo(const WindowCase &c, std::ostream *os)
{
    *os << c.name;
}

class WindowSizeChange : public MainFormTest, public ::testing::WithParamInterface<WindowCase>
{
};

TEST_P(WindowSizeChange, ArmsTimer1)
{
    MainForm &f = makeForm();
    GetParam().before(f);
    runTimer();
    ASSERT_FALSE(timer(f).isArmed());
    GetParam().change(f);
    EXPECT_TRUE(timer(f).isArmed());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowSizeChange,
    ::testing::Values(
        // The window is laid out at its fixed size when it is first shown.
        WindowCase{"FirstShow", [](MainForm &) {}, [](MainForm &f) { f.show(); }},
        WindowCase{"Minimise", [](MainForm &f) { f.show(); }, [](MainForm &f) { f.showMinimized(); }},
        WindowCase{"Restore",
                   [](MainForm &f) {
                       f.show();
                       f.showMinimized();
                   },
                   [](MainForm &f) { f.showNormal(); }}),
    [](const auto &info) { return std::string(info.param.name); });

// The default locale for the length of one test.
class DefaultLocale
{
public:
    explicit DefaultLocale(QLocale::Language language) { QLocale::setDefault(QLocale(language)); }
    ~DefaultLocale() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

struct LocaleCase
{
    QLocale::Language language;
    const char *oneAndAHalf;
};

void PrintTo(const LocaleCase &c, std::ostream *os)
{
    *os << QLocale::languageToString(c.language).toStdString();
}

class RaceHeightLabel : public MainFormTest, public ::testing::WithParamInterface<LocaleCase>
{
};

TEST_P(RaceHeightLabel, WritesHalvesWithTheLocalesSeparator)
{
    const DefaultLocale locale(GetParam().language);
    MainForm &f = makeForm();
    ui(f).MatrixHeightSB[0]->setValue(3);
    EXPECT_EQ(ui(f).MatrixHeighttestlbl[0]->text(), QString::fromUtf8(GetParam().oneAndAHalf));
    ui(f).MatrixHeightSB[0]->setValue(4);
    EXPECT_EQ(ui(f).MatrixHeighttestlbl[0]->text(), QStringLiteral("Race Height: 2"));
}

INSTANTIATE_TEST_SUITE_P(Locales, RaceHeightLabel,
                         ::testing::Values(LocaleCase{QLocale::German, "Race Height: 1,5"},
                                           LocaleCase{QLocale::English, "Race Height: 1.5"}));

} // namespace
} // namespace mobrex::test
