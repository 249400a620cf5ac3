#include "mainformtest.h"

#include "diskwatcher.h"
#include "maintoolbar.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QSaveFile>
#include <QSettings>
#include <QTest>
#include <QToolTip>
#include <QUrl>

namespace mobrex::test {
namespace {

class Desktop : public MainFormTest
{
protected:
    void hover(QPointF pos)
    {
        MapEdit *edit = ui(*form).MapEdit1;
        QMouseEvent event(QEvent::MouseMove, pos, edit->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &event);
    }


    // As the window system delivers a drag: to the widget under the
    // pointer that takes drops, or the nearest parent that does.
    void drop(QWidget *target, const QList<QUrl> &urls, bool expectTaken)
    {
        while (!target->acceptDrops())
            target = target->parentWidget();
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        EXPECT_EQ(enter.isAccepted(), expectTaken);
        if (!expectTaken)
            return;
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }
};

// ---- The status line -------------------------------------------------------

TEST_F(Desktop, SaysTheCellUnderThePointerItsValueAndItsFlags)
{
    // Flags 0 and 1 on (1, 1) and (2, 2); cell (3, 5) white.
    MainForm &f = formWith(QStringLiteral("Race2.Map"), RaceMap(2).cell(3, 5, 1).bytes);
    const struct
    {
        QPointF pos;
        const char *text;
    } cases[] = {
        {{70, 110}, "3, 5  value 1"},
        {{30, 30}, "1, 1  value 0  flag 0"},
        {{50, 59}, "2, 2  value 0  flag 1"},
        {{10, 10}, "0, 0  value 0  (the cross: deletes a flag)"},
        {{319, 0}, "15, 0  value 0"},
    };
    for (const auto &c : cases) {
        hover(c.pos);
        EXPECT_EQ(line().positionText(), QLatin1String(c.text));
    }
    // Painting the cell under the pointer shows its new value at once.
    paint(1, 0, 15, 0);
    EXPECT_EQ(line().positionText(), QStringLiteral("15, 0  value 1"));

    // Over the gauge: the two distances, following the bars.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(ui(f).DistView1, &enter);
    EXPECT_EQ(line().positionText(), QStringLiteral("view distance 30, car distance 8"));
    ui(f).DistViewSB[0]->setValue(57);
    EXPECT_EQ(line().positionText(), QStringLiteral("view distance 57, car distance 8"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(ui(f).DistView1, &leave);
    QApplication::sendEvent(ui(f).MapEdit1, &leave);
    EXPECT_EQ(line().positionText(), QString());
    EXPECT_TRUE(services.messages.isEmpty());
}

// A map changed by anything but the Pen under the pointer reads afresh all
// the same: no flag is said on a cell it has left.
TEST_F(Desktop, TheCellUnderThePointerReadsAfreshAfterEveryChangeOfTheMap)
{
    MainForm &f = formWith(QStringLiteral("Race2.Map"), RaceMap(2).bytes); // flags 0 and 1 on (1, 1) and (2, 2)
    MapEdit *grid = ui(f).MapEdit1;
    const QPointF cell(50, 50);
    auto clickWith = [&](const char *tool, Qt::MouseButton button) {
        toolbar(f).toolAction(QLatin1String(tool))->trigger();
        QMouseEvent press(QEvent::MouseButtonPress, cell, grid->mapToGlobal(cell), button, button, Qt::NoModifier);
        QApplication::sendEvent(grid, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, cell, grid->mapToGlobal(cell), button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid, &release);
    };
    hover(cell);
    ASSERT_EQ(line().positionText(), QStringLiteral("2, 2  value 0  flag 1"));
    const struct
    {
        const char *change;
        std::function<void()> make;
        const char *text;
    } changes[] = {
        {"the Route tool's delete", [&] { clickWith("route", Qt::RightButton); }, "2, 2  value 0"},
        {"undo", [&] { click(f, QStringLiteral("undo")); }, "2, 2  value 0  flag 1"},
        {"the route reversed", [&] { toolbar(f).reverseRouteAction()->trigger(); }, "2, 2  value 0  flag 0"},
        {"a fill", [&] { clickWith("fill", Qt::LeftButton); }, "2, 2  value 1  flag 0"},
        {"new", [&] { resetMap(f); }, "2, 2  value 0"},
    };
    for (const auto &c : changes) {
        c.make();
        EXPECT_EQ(line().positionText(), QLatin1String(c.text)) << c.change;
    }
}

// Changes of the cell under the pointer that come faster than a repaint is
// worth (a stroke on one cell) are shown together: the part reads the latest
// a moment after the one before, and says it at once when asked.
TEST_F(Desktop, TheCellTextFollowsFastChangesAtItsOwnPace)
{
    makeForm();
    auto *part = line().findChild<QLabel *>(QStringLiteral("StatusPosition"));
    ASSERT_NE(part, nullptr);
    MapGrid grid;
    line().showCell(grid, 3, 5);
    EXPECT_EQ(part->text(), QStringLiteral("3, 5  value 0"));
    for (int32_t value : {1, 2}) {
        grid.SetTile(3, 5, int16_t(value));
        line().showCell(grid, 3, 5);
    }
    EXPECT_EQ(part->text(), QStringLiteral("3, 5  value 0"));
    EXPECT_EQ(line().positionText(), QStringLiteral("3, 5  value 2"));
    EXPECT_TRUE(waitFor([&] { return part->text() == QStringLiteral("3, 5  value 2"); }));
    // Leaving the grid drops a change not yet shown.
    grid.SetTile(3, 5, 3);
    line().showCell(grid, 3, 5);
    line().showPosition(QString());
    QTest::qWait(2 * StatusLine::PositionDelayMs);
    EXPECT_EQ(part->text(), QString());
}

// Each part of the line shows what fits of its text, ended by "…", and the
// whole of it a hover or a click away; a notice keeps its own part while
// the pointer goes over the grid.
TEST_F(Desktop, ATextTooLongForItsPartEndsInAnEllipsisAndIsWholeInItsTooltip)
{
    makeForm();
    const QString whole = QStringLiteral("Race2.Map changed on disk; saving would overwrite that change. ").repeated(4);
    const QString shortText = QStringLiteral("Pen (B)");
    const struct
    {
        const char *part;
        std::function<void(const QString &)> show;
    } parts[] = {
        {"StatusPosition", [&](const QString &t) { line().showPosition(t); }},
        {"StatusTool", [&](const QString &t) { line().showTool(t); }},
        {"StatusNotice", [&](const QString &t) { line().showNotice(t); }},
    };
    for (const auto &p : parts) {
        SCOPED_TRACE(p.part);
        auto *label = line().findChild<QLabel *>(QLatin1String(p.part));
        ASSERT_NE(label, nullptr);
        p.show(whole);
        const QString shown = label->text();
        ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(whole.startsWith(shown.chopped(1)));
        EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width());
        EXPECT_EQ(label->toolTip(), whole);
        p.show(shortText);
        EXPECT_EQ(label->text(), shortText);
        EXPECT_EQ(label->toolTip(), QString()) << "nothing more to see";
    }
    EXPECT_EQ(line().text(), shortText);

    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    line().showNotice(whole);
    auto *notice = line().findChild<QLabel *>(QStringLiteral("StatusNotice"));
    QTest::mouseClick(notice, Qt::LeftButton);
    EXPECT_TRUE(waitFor([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), whole);
    QToolTip::hideText();

    hover({70, 110});
    EXPECT_EQ(line().positionText(), QStringLiteral("3, 5  value 0"));
    EXPECT_EQ(line().text(), whole);
}

TEST_F(Desktop, TestWithUnsavedChangesSaysTheGameLoadsTheSavedFile)
{
    MainForm &f = formWith(QStringLiteral("Race2.Map"), RaceMap(2).bytes);
    click(f, QStringLiteral("Test"));
    ASSERT_EQ(services.starts.size(), 1);
    EXPECT_EQ(line().text(), QString());

    ui(f).ScreensizeSB->setValue(150);
    click(f, QStringLiteral("Test"));
    ASSERT_EQ(services.starts.size(), 2);
    EXPECT_EQ(line().text(), QStringLiteral("The game loads Race2.Map as last saved, not the unsaved map on screen."));
    EXPECT_TRUE(services.messages.isEmpty());
}

// ---- Files changed on disk -------------------------------------------------

TEST_F(Desktop, CleanMapFollowsItsFileRewrittenOrReplacedAsOneUndoStep)
{
    MainForm &f = formWith(QStringLiteral("Race2.Map"), RaceMap(2).bytes);
    // Rewritten in place.
    writeFile(QStringLiteral("Race2.Map"), RaceMap(2).f32(550, 90).bytes);
    ASSERT_TRUE(waitFor([&] { return document(f).state().angle == 90; }));
    EXPECT_FALSE(document(f).isModified());
    EXPECT_EQ(line().text(), QStringLiteral("Race2.Map changed on disk and was opened again."));

    // Replaced by a rename, twice: the watch follows the new file.
    for (const float angle : {180.0f, 270.0f}) {
        QSaveFile file(path(QStringLiteral("Race2.Map")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(RaceMap(2).f32(550, angle).bytes);
        ASSERT_TRUE(file.commit());
        ASSERT_TRUE(waitFor([&] { return document(f).state().angle == int(angle); })) << angle;
    }
    EXPECT_EQ(ui(f).AngleSB->value(), 270);

    // Each was an open: undo goes back through them.
    document(f).undo();
    EXPECT_EQ(document(f).state().angle, 180);
    EXPECT_TRUE(services.messages.isEmpty());
}

TEST_F(Desktop, ModifiedMapIsKeptAndTheChangeSaidUntilSaved)
{
    MainForm &f = formWith(QStringLiteral("Race2.Map"), RaceMap(2).bytes);
    ui(f).ScreensizeSB->setValue(150);
    writeFile(QStringLiteral("Race2.Map"), RaceMap(2).f32(550, 90).bytes);
    ASSERT_TRUE(waitFor([&] { return !line().notice().isEmpty(); }));
    EXPECT_EQ(line().text(), QStringLiteral("Race2.Map changed on disk; saving would overwrite that change."));
    EXPECT_EQ(document(f).state().angle, 0);
    EXPECT_EQ(document(f).state().screenSize, 150);

    // Still said after a message has come and gone.
    line().showMessage(QStringLiteral("passing"), 10);
    QTest::qWait(50);
    EXPECT_EQ(line().text(), line().notice());

    // The change has been said: the save asks nothing more. The editor's
    // own save is no change on disk, and ends the notice.
    saveMap(QStringLiteral("Race2.Map"));
    EXPECT_TRUE(services.questions.isEmpty());
    EXPECT_EQ(line().notice(), QString());
    settle();
    EXPECT_EQ(line().text(), QString());
    EXPECT_EQ(document(f).state().screenSize, 150);
    EXPECT_FALSE(document(f).isModified());
    EXPECT_EQ(readFile(path(QStringLiteral("Race2.Map"))).size(), RaceMap(2).bytes.size());
    EXPECT_TRUE(services.messages.isEmpty());
}

TEST_F(Desktop, DeletedFileIsSaidAndTheMapStays)
{
    MainForm &f = formWith(QStringLiteral("Race2.Map"), RaceMap(2).cell(4, 4, 1).bytes);
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Race2.Map"))));
    ASSERT_TRUE(waitFor([&] { return !line().notice().isEmpty(); }));
    EXPECT_EQ(line().text(), QStringLiteral("Race2.Map was deleted on disk: save to keep the map"));
    EXPECT_EQ(ui(f).MapEdit1->GetTile(4, 4), 1);
    EXPECT_TRUE(document(f).isModified());
    EXPECT_EQ(document(f).fileName(), path(QStringLiteral("Race2.Map")));

    // Another open ends the notice.
    writeFile(QStringLiteral("Race3.Map"), RaceMap(3).bytes);
    openMap(QStringLiteral("Race3.Map"));
    EXPECT_EQ(line().notice(), QString());
}

// ---- Recent maps -----------------------------------------------------------

QMenu *recentMenu(MainForm &f)
{
    QMenu *menu = toolbar(f).recentMenu();
    emit menu->aboutToShow();
    return menu;
}

QStringList texts(const QMenu *menu, QString (QAction::*what)() const)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        out << (a->*what)();
    return out;
}

TEST_F(Desktop, RecentMapsAreKeptAcrossRunsNewestFirst)
{
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    for (const char *name : {"Race1.Map", "Race2.Map", "sub/Race3.Map"})
        writeFile(QLatin1String(name), RaceMap(2).bytes);
    makeForm();
    openMap(QStringLiteral("Race1.Map"));
    openMap(QStringLiteral("sub/Race3.Map"));
    openMap(QStringLiteral("Race2.Map"));
    openMap(QStringLiteral("Race1.Map")); // to the top again, listed once
    saveMap(QStringLiteral("Race4.Map"));
    services.fileReplies.push_back(std::nullopt);
    click(*form, QStringLiteral("open")); // cancelled: no change
    form.reset();

    MainForm &f = makeForm();
    QMenu *menu = recentMenu(f);
    EXPECT_EQ(texts(menu, &QAction::text), QStringList({"Race4.Map", "Race1.Map", "Race2.Map", "Race3.Map"}));
    const QString folder = QDir::toNativeSeparators(dir.path());
    EXPECT_EQ(texts(menu, &QAction::toolTip), QStringList({folder, folder, folder, folder + QDir::separator() + "sub"}));

    // A map that is gone is said and dropped; one that is there opens.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Race1.Map"))));
    menu->actions()[1]->trigger();
    EXPECT_EQ(line().text(), QDir::toNativeSeparators(path(QStringLiteral("Race1.Map"))) +
                                 QStringLiteral(" no longer exists; it is gone from the recent maps."));
    EXPECT_EQ(document(f).fileName(), QString());
    recentMenu(f)->actions()[2]->trigger();
    EXPECT_EQ(document(f).fileName(), path(QStringLiteral("sub/Race3.Map")));
    EXPECT_EQ(texts(recentMenu(f), &QAction::text), QStringList({"Race3.Map", "Race4.Map", "Race2.Map"}));

    // Two maps of one name: their whole folders tell them apart.
    writeFile(QStringLiteral("sub/Race2.Map"), RaceMap(2).bytes);
    openMap(QStringLiteral("sub/Race2.Map"));
    EXPECT_EQ(texts(recentMenu(f), &QAction::text),
              QStringList({"Race2.Map (" + folder + QDir::separator() + "sub)", "Race3.Map", "Race4.Map", "Race2.Map (" + folder + ")"}));
    EXPECT_TRUE(services.messages.isEmpty());
}

// Names come from outside: each shows as itself or escaped, never as a key
// of the menu, a line break or text turned around; like names show their
// whole folders, whose own names may be alike too. A relative entry in the
// settings file would name another file in each folder, and is left out.
TEST_F(Desktop, RecentMapsShowNamesFromOutsideEscapedAndLikeNamesApart)
{
    const QString one = path(QStringLiteral("one/maps/Race2.Map"));
    const QString two = path(QStringLiteral("two/maps/Race2.Map"));
    {
        QSettings file(path(QStringLiteral("settings.ini")), QSettings::IniFormat);
        file.setValue(QStringLiteral("recentMaps"),
                      QStringList{path(QStringLiteral("Race&1.Map")), path(QStringLiteral("Race\u202E1.Map")),
                                  path(QStringLiteral("Race\n1.Map")), QStringLiteral("Race9.Map"),
                                  path(QStringLiteral("x[*].Map")), one, two});
    }
    MainForm &f = makeForm();
    const QString folder = QDir::toNativeSeparators(dir.path());
    const QString sep = QDir::separator();
    QMenu *menu = recentMenu(f);
    EXPECT_EQ(texts(menu, &QAction::text),
              QStringList({"Race&&1.Map", "Race\\u202e1.Map", "Race\\n1.Map", "x[*].Map",
                           "Race2.Map (" + folder + sep + "one" + sep + "maps)",
                           "Race2.Map (" + folder + sep + "two" + sep + "maps)"}));
    EXPECT_EQ(texts(menu, &QAction::toolTip).mid(0, 4), QStringList(4, folder));

    menu->actions()[2]->trigger(); // not there
    EXPECT_EQ(line().text(), folder + sep + "Race\\n1.Map no longer exists; it is gone from the recent maps.");
    EXPECT_EQ(f.settings().recentMaps(), QStringList({path(QStringLiteral("Race&1.Map")), path(QStringLiteral("Race\u202E1.Map")),
                                                      path(QStringLiteral("x[*].Map")), one, two}));
}

TEST(EditorSettingsTest, KeepsTheTenNewestMapsAndTheRouteToggle)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    {
        EditorSettings settings(file);
        EXPECT_FALSE(settings.showRoute());
        for (int i = 1; i <= 12; ++i)
            settings.addRecentMap(dir.filePath(QStringLiteral("Race%1.Map").arg(i)));
        settings.setShowRoute(true);
    }
    EditorSettings again(file);
    const QStringList maps = again.recentMaps();
    ASSERT_EQ(maps.size(), EditorSettings::RecentCount);
    EXPECT_EQ(maps.first(), dir.filePath(QStringLiteral("Race12.Map")));
    EXPECT_EQ(maps.last(), dir.filePath(QStringLiteral("Race3.Map")));
    EXPECT_TRUE(again.showRoute());
}

// ---- Drag and drop ---------------------------------------------------------

TEST_F(Desktop, DroppedMapOpensAsOpenDoesAndOnlyTheFirstOfSeveral)
{
    MainForm &f = makeForm();
    writeFile(QStringLiteral("Race2.Map"), RaceMap(2).f32(550, 90).bytes);
    writeFile(QStringLiteral("Race3.Map"), RaceMap(3).bytes);
    const QUrl race2 = QUrl::fromLocalFile(path(QStringLiteral("Race2.Map")));
    const QUrl race3 = QUrl::fromLocalFile(path(QStringLiteral("Race3.Map")));

    // Anything but a local file is refused as it passes, without a word.
    drop(ui(f).MapEdit1, {QUrl(QStringLiteral("https://example.org/Race5.Map"))}, false);
    EXPECT_EQ(document(f).fileName(), QString());

    // Dropped on the grid: the window takes it.
    drop(ui(f).MapEdit1, {race2}, true);
    EXPECT_EQ(document(f).fileName(), path(QStringLiteral("Race2.Map")));
    EXPECT_EQ(ui(f).AngleSB->value(), 90);
    EXPECT_EQ(line().text(), QString());
    document(f).undo(); // one step
    EXPECT_EQ(document(f).fileName(), QString());

    // Two on a tile box, which keeps its text: the first opens.
    QLineEdit *box = tileBoxes(f)[0];
    const QString boxText = box->text();
    drop(box, {race3, race2}, true);
    EXPECT_EQ(document(f).fileName(), path(QStringLiteral("Race3.Map")));
    EXPECT_EQ(line().text(), QStringLiteral("One map opens at a time: the second file was not opened."));
    EXPECT_EQ(box->text(), boxText);

    // A file that is no map: the same message as "open" gives.
    writeFile(QStringLiteral("notes.txt"), "hello");
    drop(ui(f).MapEdit1, {QUrl::fromLocalFile(path(QStringLiteral("notes.txt")))}, true);
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].title, QStringLiteral("Not Opened"));
    EXPECT_EQ(document(f).fileName(), path(QStringLiteral("Race3.Map")));
}

} // namespace
} // namespace mobrex::test
