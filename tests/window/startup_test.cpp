#include "mainformtest.h"

#include <QCoreApplication>
#include <QLocale>

namespace mobrex::test {
namespace {

void expectBar(const QScrollBar *bar, int value, int minimum, int maximum, int pageStep)
{
    EXPECT_EQ(bar->value(), value);
    EXPECT_EQ(bar->minimum(), minimum);
    EXPECT_EQ(bar->maximum(), maximum);
    EXPECT_EQ(bar->pageStep(), pageStep);
}

using StartUp = MainFormTest;

TEST_F(StartUp, ShowsTheLaidOutCaptionsAndDefaultValues)
{
    MainForm &f = makeForm();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Mobrex"));
    EXPECT_EQ(f.size(), QSize(621, 449 + 20)); // the layout, and the status line under it
    EXPECT_EQ(f.minimumSize(), f.maximumSize());

    // No handler has written these yet.
    EXPECT_EQ(labels(), lines({"Screen size: 200", "Race Height: 0,5", "Max matrix height: 1", "Current Flag Nr.: 0",
                               "X: 0 - Y: 0", "Total Flags: 0", "8", "0", "0"}));

    expectBar(ui(f).MatrixHeightSB[0], 1, 0, 1000, 1);
    expectBar(ui(f).MatrixHeightSB[1], 0, 0, 1000, 1);
    expectBar(ui(f).DistViewSB[0], 30, 10, 144, 10);
    expectBar(ui(f).DistViewSB[1], 8, 1, 50, 5);
    expectBar(ui(f).ScreensizeSB, 200, 100, 200, 10);
    expectBar(ui(f).AngleSB, 0, 0, 360, 15);
    expectBar(ui(f).CurFlagSB, 0, 0, 63, 1);

    ASSERT_EQ(ui(f).GroundType->count(), 4);
    EXPECT_EQ(ui(f).GroundType->itemText(0), QStringLiteral("Normal Ground"));
    EXPECT_EQ(ui(f).GroundType->itemText(1), QStringLiteral("Ghost Fall Through Ground"));
    EXPECT_EQ(ui(f).GroundType->itemText(2), QStringLiteral("Fall Through Ground"));
    EXPECT_EQ(ui(f).GroundType->itemText(3), QStringLiteral("Ghost Ground (No Fall)"));
    EXPECT_EQ(ui(f).GroundType->currentIndex(), 0);
    EXPECT_EQ(ui(f).TilesetList->currentIndex(), 0);
    EXPECT_EQ(ui(f).TilesetList->count(), 3);
    EXPECT_EQ(ui(f).DistView1->Dist[0], 30.0f);
    EXPECT_EQ(ui(f).DistView1->Dist[1], 8.0f);
    EXPECT_EQ(fileDialog(f).Filter, QStringLiteral("Race Map|Race*.Map"));
    EXPECT_TRUE(document(f).fileName().isEmpty());
    EXPECT_TRUE(startupWarning(f).isEmpty());

    // The first run of Timer1 writes the level of the file chosen: none yet.
    EXPECT_TRUE(timer(f).isArmed());
    runTimer();
    EXPECT_EQ(ui(f).LevelNr->text(), QString());
}

TEST_F(StartUp, TileBoxesShowOnlyForTheLastEntryAndFollowTheSelection)
{
    MainForm &f = makeForm();
    auto boxes = [&] {
        QStringList texts;
        for (const QLineEdit *box : tileBoxes(f)) {
            EXPECT_EQ(box->isHidden(), ui(f).TSlbl->isHidden());
            texts << box->text();
        }
        return texts;
    };
    // A tileset with numbers of its own needs no boxes: none are made.
    EXPECT_EQ(ui(f).Tiles[0], nullptr);
    EXPECT_TRUE(ui(f).TSlbl->isHidden());
    EXPECT_EQ(boxes(), QStringList({"1", "2", "3", "4"}));

    ui(f).TilesetList->setCurrentIndex(2);
    EXPECT_TRUE(ui(f).TSlbl->isVisibleTo(ui(f).TSlbl->parentWidget()));
    EXPECT_EQ(boxes(), QStringList({"5", "9", "9", "9"}));
    // Tab goes from the list down the left column of boxes, then the right.
    QWidget *next = ui(f).TilesetList;
    for (QLineEdit *box : ui(f).Tiles) {
        do
            next = next->nextInFocusChain();
        while (next->focusPolicy() == Qt::NoFocus);
        EXPECT_EQ(next, box);
    }

    for (QLineEdit *box : tileBoxes(f))
        box->setText(QStringLiteral("77"));
    ui(f).TilesetList->setCurrentIndex(1);
    EXPECT_TRUE(ui(f).TSlbl->isHidden());
    EXPECT_EQ(boxes(), QStringList({"5", "6", "7", "8"}));

    // The typed numbers are gone: the last entry shows the list's numbers.
    ui(f).TilesetList->setCurrentIndex(2);
    EXPECT_FALSE(ui(f).TSlbl->isHidden());
    EXPECT_EQ(boxes(), QStringList({"5", "9", "9", "9"}));
}

TEST_F(StartUp, AListOfOneRecordShowsItsNumbersInTheBoxes)
{
    MainForm &f = makeForm("Only,-7,0,12,32767\n");
    EXPECT_EQ(ui(f).TilesetList->count(), 1);
    EXPECT_TRUE(startupWarning(f).isEmpty());
    EXPECT_FALSE(ui(f).TSlbl->isHidden());
    const char *expected[4] = {"-7", "0", "12", "32767"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(tileBoxes(f)[i]->isHidden());
        EXPECT_EQ(tileBoxes(f)[i]->text(), QLatin1String(expected[i]));
    }
}

// --- A tileset list that cannot be read as a whole ---------------------------

struct BadList
{
    const char *what;
    std::optional<QByteArray> content; // nothing: a folder of that name, which cannot be read
    QStringList names;
    QStringList boxes;
};

void PrintTo(const BadList &c, std::ostream *os)
{
    *os << c.what;
}

class BadTilesetList : public MainFormTest, public ::testing::WithParamInterface<BadList>
{
};

TEST_P(BadTilesetList, BuildsTheWindowAndWarnsOnceItIsShown)
{
    const BadList &c = GetParam();
    const QString list = path(QStringLiteral("tilelist.txt"));
    if (c.content)
        writeFile(QStringLiteral("tilelist.txt"), *c.content);
    else
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("tilelist.txt")));
    form = std::make_unique<MainForm>(services, list, nullptr, path(QStringLiteral("settings.ini")));
    MainForm &f = *form;

    EXPECT_TRUE(startupWarning(f).contains(QDir::toNativeSeparators(list))) << startupWarning(f).toStdString();
    QStringList names;
    for (int i = 0; i < ui(f).TilesetList->count(); ++i)
        names << ui(f).TilesetList->itemText(i);
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(ui(f).TilesetList->currentIndex(), 0);
    // Entry 0 is the last one here, so its numbers can be typed.
    EXPECT_FALSE(ui(f).TSlbl->isHidden());
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(tileBoxes(f)[i]->isHidden());
        EXPECT_EQ(tileBoxes(f)[i]->text(), c.boxes[i]);
    }

    // Nothing is said before the window is on screen, and it is said once.
    QCoreApplication::processEvents();
    EXPECT_TRUE(services.messages.isEmpty());
    f.show();
    QCoreApplication::processEvents();
    f.hide();
    f.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].text, startupWarning(f));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadTilesetList,
    ::testing::Values(BadList{"a folder", std::nullopt, {"Custom"}, {"0", "0", "0", "0"}},
                      BadList{"empty", QByteArray(), {"Custom"}, {"0", "0", "0", "0"}},
                      BadList{"no number in the first record", "A,1,x,3,4\n", {"Custom"}, {"0", "0", "0", "0"}},
                      BadList{"second record cut short", "A,1,2,3,4\nB,5,6", {"A"}, {"1", "2", "3", "4"}}),
    [](const auto &info) { return std::to_string(info.index); });

TEST_F(StartUp, AReadableListGivesNoMessageWhenShown)
{
    MainForm &f = makeForm();
    f.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(services.messages.isEmpty());
}

// The window's icon comes once its first picture is on screen, not before.
TEST_F(StartUp, TheWindowIconFollowsTheFirstPaint)
{
    MainForm &f = makeForm();
    EXPECT_TRUE(f.windowIcon().cacheKey() == QApplication::windowIcon().cacheKey());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_TRUE(waitFor([&] { return f.windowIcon().cacheKey() != QApplication::windowIcon().cacheKey(); }));
    EXPECT_EQ(f.windowIcon().availableSizes().size(), 4);
}

} // namespace
} // namespace mobrex::test
