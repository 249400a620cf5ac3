// Undo and redo through the window: every kind of step gives back exactly
// what was there, a stroke or a held arrow is one step, the title follows
// the file and the clean state, and the keys start their commands.

#include "mainformtest.h"

#include "clicklabel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>
#include <QUndoStack>

#include <functional>

namespace mobrex::test {
namespace {

class Undo : public MainFormTest
{
public:
    // The table of steps below acts through these.
    using MainFormTest::form;
    using MainFormTest::openMap;
    using MainFormTest::services;
    using MainFormTest::writeFile;

    void SetUp() override
    {
        MainFormTest::SetUp();
        // Unlike Tools, the form is only made; a test that needs it on screen shows it itself.
        makeForm();
    }

    MapDocument &stack() { return document(*form); }

    // What a save would write now.
    QByteArray bytes()
    {
        // The window's state as a save would encode it; when toMapFile gives nothing, the fixed
        // text "no map" is compared instead.
        MapState state = document(*form).state();
        const std::optional<MapFile> map = state.toMapFile(nullptr);
        return map ? EncodeMapFile(*map) : QByteArray("no map");
    }
    // One string holds both values() and the hex of the saved bytes, so a single comparison covers
    // what the window shows and what a save would write.
    std::string everything() { return values() + "\n" + bytes().toHex().toStdString(); }

    void mouse(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = {})
    {
        // The same centre-of-cell pixel as Tools::send: cell (x, y) is pixel (20x + 10, 20y + 10).
        const QPointF pos(20 * x + 10, 20 * y + 10);
        QMouseEvent event(type, pos, ui(*form).MapEdit1->mapToGlobal(pos), button, buttons, modifiers);
        QApplication::sendEvent(ui(*form).MapEdit1, &event);
    }
    // A press on the first cell, moves over the others, a release.
    void stroke(const QList<QPoint> &cells, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {})
    {
        // The list must hold at least one cell; a single cell gives only a press and a release on
        // it.
        mouse(QEvent::MouseButtonPress, cells[0].x(), cells[0].y(), button, button, modifiers);
        for (const QPoint &c : cells.mid(1))
            mouse(QEvent::MouseMove, c.x(), c.y(), Qt::NoButton, button, modifiers);
        mouse(QEvent::MouseButtonRelease, cells.last().x(), cells.last().y(), button, Qt::NoButton, modifiers);
    }
    void flags(int n)
    {
        QList<QPoint> cells;
        for (int i = 1; i <= n; ++i)
            cells << QPoint(i % 16, 1 + i / 16);
        stroke(cells, Qt::LeftButton, Qt::ControlModifier);
    }
};

// prepare runs before the snapshot taken as "before"; act is the single action that must become
// exactly one undo step.
struct StepCase
{
    const char *name;
    std::function<void(Undo &)> prepare;
    std::function<void(Undo &)> act;
};


// Each name becomes a test name with its spaces turned into underscores, so names must differ and
// hold only letters and spaces.
const StepCase stepCases[] = {
    {"painted drag", [](Undo &) {}, [](Undo &t) { t.stroke({{3, 3}, {4, 3}, {5, 3}, {5, 4}, {5, 5}}, Qt::LeftButton); }},
    {"cleared drag", [](Undo &t) { t.stroke({{3, 3}, {4, 3}}, Qt::LeftButton); },
     [](Undo &t) { t.stroke({{3, 3}, {4, 3}}, Qt::RightButton); }},
    {"trail of nine flags", [](Undo &) {}, [](Undo &t) { t.flags(9); }},
    {"flag moved", [](Undo &t) { t.flags(3); ui(*t.form).CurFlagSB->setValue(1); },
     [](Undo &t) { t.stroke({{9, 9}}, Qt::LeftButton, Qt::ControlModifier); }},
    {"flag deleted on the cross", [](Undo &t) { t.flags(5); ui(*t.form).CurFlagSB->setValue(1); },
     [](Undo &t) { t.stroke({{0, 0}}, Qt::LeftButton, Qt::ControlModifier); }},
    {"angle", [](Undo &) {}, [](Undo &t) { ui(*t.form).AngleSB->setValue(90); }},
    {"race height raising the extra height", [](Undo &t) { ui(*t.form).MatrixHeightSB[0]->setValue(5); ui(*t.form).MatrixHeightSB[1]->setValue(-4); },
     [](Undo &t) { ui(*t.form).MatrixHeightSB[0]->setValue(2); }},
    {"ground type", [](Undo &) {}, [](Undo &t) { ui(*t.form).GroundType->setCurrentIndex(2); }},
    {"tileset", [](Undo &) {}, [](Undo &t) { ui(*t.form).TilesetList->setCurrentIndex(2); }},
    {"tile box", [](Undo &t) { ui(*t.form).TilesetList->setCurrentIndex(2); }, [](Undo &t) { tileBoxes(*t.form)[3]->setText("77"); }},
    {"colour dialog", [](Undo &) {},
     [](Undo &t) {
         // The reply is queued before the click, so the colour dialog the click opens answers with
         // this colour.
         t.services.colourReplies.push_back(QColor(0x12, 0x34, 0x56));
         QTest::mouseClick(ui(*t.form).ColorSelect1->ColorPct, Qt::LeftButton);
     }},
    {"new", [](Undo &t) { t.flags(4); ui(*t.form).ScreensizeSB->setValue(120); }, [](Undo &t) { click(*t.form, "new"); }},
    {"open", [](Undo &t) { t.flags(2); t.writeFile("Race4.Map", RaceMap(5).bytes); },
     [](Undo &t) { t.openMap("Race4.Map"); }},
};

class UndoSteps : public Undo, public ::testing::WithParamInterface<StepCase>
{
};

TEST_P(UndoSteps, UndoGivesBackTheMapBeforeAndRedoTheMapAfter)
{
    GetParam().prepare(*this);
    // The snapshot follows prepare, so undo must return to the prepared state and not to a blank
    // form.
    const std::string before = everything();
    const QString nameBefore = document(*form).fileName();
    const int steps = stack().stepCount();

    GetParam().act(*this);
    const std::string after = everything();
    const QString nameAfter = document(*form).fileName();
    // Without a change the undo and redo checks below would pass on nothing.
    ASSERT_NE(after, before);
    EXPECT_EQ(stack().stepCount(), steps + 1) << "one action, one step";

    // The file name is checked as well as the map, because new and open change it too.
    click(*form, "undo");
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(document(*form).fileName(), nameBefore);
    click(*form, "redo");
    EXPECT_EQ(everything(), after);
    EXPECT_EQ(document(*form).fileName(), nameAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, UndoSteps, ::testing::ValuesIn(stepCases), [](const auto &info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

TEST_F(Undo, WhatChangesNoSavedByteIsNoStep)
{
    flags(3);
    const int steps = stack().stepCount();
    ui(*form).CurFlagSB->setValue(1);                             // picking another flag
    stroke({{3, 3}, {3, 3}}, Qt::RightButton);                 // clearing a clear cell
    stroke({{8, 8}}, Qt::LeftButton, Qt::AltModifier);         // Alt does nothing
    EXPECT_EQ(stack().stepCount(), steps);
    // The first new clears the three flags and may add a step; only a new made on an already new
    // map must add none.
    click(*form, "new");
    const int afterNew = stack().stepCount();
    click(*form, "new");
    EXPECT_EQ(stack().stepCount(), afterNew) << "a new map made new again";
}

TEST_F(Undo, TheUndoneGridIsDrawnAtOnce)
{
    // Captured before any edit; two undos take back the stroke and then the six flags.
    const QImage blank = ui(*form).MapEdit1->picture();
    flags(6);
    stroke({{7, 7}, {8, 7}}, Qt::LeftButton);
    ASSERT_NE(ui(*form).MapEdit1->picture(), blank);
    click(*form, "undo");
    click(*form, "undo");
    EXPECT_EQ(ui(*form).MapEdit1->picture(), blank);
    EXPECT_EQ(ui(*form).NoFlags->text(), QStringLiteral("Total Flags: 0"));
}

TEST_F(Undo, AHeldArrowIsOneStepAndSeparateClicksAreSeparateSteps)
{
    QScrollBar *bar = ui(*form).ScreensizeSB;
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Three pixels in from the left at half the height, the place of the bar's left arrow.
    const QPoint leftArrow(3, bar->height() / 2);
    const int steps = stack().stepCount();
    QTest::mousePress(bar, Qt::LeftButton, {}, leftArrow);
    // The bar starts at 200, so reaching 195 takes five or more repeats, which must still count as
    // one step.
    QTRY_VERIFY_WITH_TIMEOUT(bar->value() <= 195, 5000); // the arrow repeats while held
    QTest::mouseRelease(bar, Qt::LeftButton, {}, leftArrow);
    // Lets queued events finish before the steps are counted.
    QApplication::processEvents();
    EXPECT_EQ(stack().stepCount(), steps + 1);

    const int held = bar->value();
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, leftArrow);
        QApplication::processEvents();
    }
    EXPECT_EQ(bar->value(), held - 2);
    // One step for the held press plus one for each of the two clicks.
    EXPECT_EQ(stack().stepCount(), steps + 3);
    click(*form, "undo");
    click(*form, "undo");
    click(*form, "undo");
    // Three undos take back both clicks and the held press, back to the starting 200.
    EXPECT_EQ(bar->value(), 200);
}

TEST_F(Undo, UndoingAnOpenBringsBackThePreviousMapAndItsName)
{
    writeFile("Race3.Map", RaceMap(3).bytes);
    writeFile("Race7.Map", RaceMap(7).bytes);
    openMap("Race3.Map");
    flags(1);
    const std::string edited = everything();
    openMap("Race7.Map");
    // The level label is read only after the form's timer has run.
    runTimer();
    EXPECT_EQ(ui(*form).LevelNr->text(), QStringLiteral("7"));

    click(*form, "undo");
    runTimer();
    EXPECT_EQ(everything(), edited);
    EXPECT_EQ(document(*form).fileName(), path("Race3.Map"));
    EXPECT_EQ(ui(*form).LevelNr->text(), QStringLiteral("3"));
    // No file replies are queued, so Test runs with what the undo restored.
    services.fileReplies.clear();
    click(*form, "Test");
    ASSERT_EQ(services.starts.size(), 1);
    EXPECT_EQ(services.starts[0].arguments, QStringList{"2"});
}

TEST_F(Undo, TheTitleNamesTheFileAndMarksChangesSinceTheLastSave)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Mobrex"));
    EXPECT_FALSE(form->isWindowModified());
    writeFile("Race12.Map", RaceMap(2).bytes);
    openMap("Race12.Map");
    // windowTitle() returns the raw title; Qt shows "[*]" as an asterisk only while the window is
    // marked modified.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Race12.Map[*] \u2014 Mobrex"));
    EXPECT_FALSE(form->isWindowModified());

    ui(*form).AngleSB->setValue(45);
    EXPECT_TRUE(form->isWindowModified());
    saveMap("Race12.Map");
    EXPECT_FALSE(form->isWindowModified());
    click(*form, "undo");
    // The redo returns to the saved state, so the mark clears again and the file matches what
    // bytes() would write.
    EXPECT_TRUE(form->isWindowModified()) << "undone past the save";
    click(*form, "redo");
    EXPECT_FALSE(form->isWindowModified());
    EXPECT_EQ(readFile(path("Race12.Map")), bytes());
}

TEST_F(Undo, AnOpenThatHadToChangeValuesIsModifiedAtOnce)
{
    RaceMap map;
    map.i16(14, 3); // view distance below its range
    writeFile("Race2.Map", map.bytes);
    openMap("Race2.Map");
    // The values were changed on opening, so the map already differs from the file before any
    // edit.
    EXPECT_TRUE(form->isWindowModified());
}

TEST_F(Undo, SavingAfterUndoWritesTheBytesSavedBefore)
{
    flags(3);
    saveMap("Race1.Map");
    const QByteArray first = readFile(path("Race1.Map"));
    stroke({{6, 6}, {7, 6}, {8, 6}}, Qt::LeftButton);
    flags(9);
    saveMap("Race1.Map");
    ASSERT_NE(readFile(path("Race1.Map")), first);
    // The two undos take back flags(9) and the stroke, leaving the state saved first.
    click(*form, "undo");
    click(*form, "undo");
    saveMap("Race1.Map");
    EXPECT_EQ(readFile(path("Race1.Map")), first);
}

struct KeyCase
{
    const char *name;
    QKeySequence keys;
    const char *dialog; // the file dialog it opens, if any
};

class Keys : public Undo, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(Keys, EachKeyRunsItsCommandAndArmsTheRefresh)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Angle then screen size, so the undo below takes back the size and leaves one undo (the angle
    // to 0) and one redo (the size to 150).
    ui(*form).AngleSB->setValue(30);
    ui(*form).ScreensizeSB->setValue(150);
    click(*form, "undo"); // something to undo and something to redo
    writeFile(QStringLiteral("Race4.Map"), RaceMap(2).bytes); // for "Test" to start
    document(*form).setFileName(path("Race4.Map"));
    // Runs the pending refresh first, so the isArmed check after the key reflects the key's
    // command.
    runTimer();
    const QKeySequence keys = GetParam().keys;
    QTest::keySequence(form.get(), keys);
    // An empty dialog name, tested by its first character, means no file dialog may open.
    if (*GetParam().dialog) {
        EXPECT_EQ(services.fileDialogs, QStringList{GetParam().dialog});
    } else {
        EXPECT_TRUE(services.fileDialogs.isEmpty());
    }
    EXPECT_TRUE(timer(*form).isArmed());
    const QString name = GetParam().name;
    if (name == "undo") {
        EXPECT_EQ(ui(*form).AngleSB->value(), 0);
    }
    if (name == "redo") {
        EXPECT_EQ(ui(*form).ScreensizeSB->value(), 150);
    }
    if (name == "Test") {
        EXPECT_EQ(services.starts.size(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Keys,
                         ::testing::Values(KeyCase{"new", QKeySequence::New, ""}, KeyCase{"open", QKeySequence::Open, "open"},
                                           KeyCase{"save", QKeySequence::Save, "save"}, KeyCase{"Test", Qt::Key_F5, ""},
                                           KeyCase{"undo", QKeySequence::Undo, ""}, KeyCase{"redo", QKeySequence::Redo, ""}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Undo, EveryButtonNamesItsKeyAndTheFourKeepTheirPlaces)
{
    const QList<QAction *> actions = toolbar(*form).TB->actions();
    QStringList keys;
    for (QAction *a : actions) {
        keys << a->data().toString();
        // Each tooltip must show the action's shortcut in the platform's own text.
        EXPECT_TRUE(a->toolTip().contains(a->shortcut().toString(QKeySequence::NativeText))) << a->toolTip().toStdString();
    }
    // The grid's tools and the route's buttons follow them.
    EXPECT_EQ(keys.mid(0, 6), (QStringList{"new", "open", "save", "Test", "undo", "redo"}));
    // Actions after the first six carry no command name in their data.
    EXPECT_TRUE(keys.mid(6).join(QString()).isEmpty());
}

TEST_F(Undo, MapGivenAtStartIsOpenedAsTheStartOfTheHistory)
{
    writeFile("Race6.Map", RaceMap(4).bytes);
    // Opening at startup makes the map the start of the history: no step, not modified.
    form->openAtStartup(path("Race6.Map"));
    EXPECT_EQ(ui(*form).NoFlags->text(), QStringLiteral("Total Flags: 4"));
    EXPECT_EQ(stack().stepCount(), 0);
    EXPECT_FALSE(form->isWindowModified());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Race6.Map[*] \u2014 Mobrex"));

    FakeServices &fakes = services;
    fakes.messages.clear();
    // A second form, on the same fakes, opens a file that is not there; its message must wait
    // until the window is shown, which QTRY_COMPARE waits for.
    auto bad = std::make_unique<MainForm>(fakes, path("tilelist.txt"));
    bad->openAtStartup(path("Race404.Map"));
    EXPECT_TRUE(fakes.messages.isEmpty()) << "said once the window is on screen";
    bad->show();
    QTRY_COMPARE(fakes.messages.size(), 1);
    EXPECT_EQ(fakes.messages[0].title, QStringLiteral("Not Opened"));
    EXPECT_TRUE(fakes.messages[0].text.contains(QStringLiteral("Race404.Map")));
    EXPECT_EQ(ui(*bad).NoFlags->text(), QStringLiteral("Total Flags: 0"));
}

TEST_F(Undo, AMapOfManyOddValuesGetsAShortMessageWithTheWholeListInItsDetails)
{
    RaceMap map;
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            map.cell(x, y, 5);
    // Every cell holds 5 and the value at offset 14 is out of range, so the open gets both kinds
    // of message.
    map.i16(14, 3);
    writeFile("Race8.Map", map.bytes);
    openMap("Race8.Map");
    ASSERT_EQ(services.messages.size(), 1);
    const FakeServices::Message &m = services.messages[0];
    // The message text stays within the summary's line limit while its details carry the full
    // list.
    EXPECT_LE(m.text.count(QLatin1Char('\n')), MapCheck::SummaryLines + 1);
    EXPECT_TRUE(m.text.contains(QStringLiteral("1 value changed, 256 values kept"))) << m.text.toStdString();
    EXPECT_EQ(m.details.count(QLatin1Char('\n')), 256);
    EXPECT_TRUE(m.details.contains(QStringLiteral("cell (0, 15): 5 kept as it is, though the grid cannot show it")));
}

} // namespace
} // namespace mobrex::test
