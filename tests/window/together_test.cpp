// Features where they meet: a stroke and the file on disk, a refused save
// and "Test", a reload and the game folder, the save dialog and another
// program writing the file. Each of these once lost work or misreported it.

#include "mainformtest.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QSaveFile>

namespace mobrex::test {
namespace {

class Together : public MainFormTest
{
protected:
    // The real mouse on cell (x, y) of the grid.
    void mouse(QEvent::Type type, int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        MapEdit *edit = ui(*form).MapEdit1;
        const QPointF pos(20 * x + 10, 20 * y + 10);
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, pos, edit->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(edit, &event);
    }

    bool titleModified() const { return form->isWindowModified(); }
};

// ---- A gesture under way -------------------------------------------------

TEST_F(Together, AStrokeIsUnsavedWorkFromItsFirstCellAndNoReloadBreaksIt)
{
    MainForm &f = formWith(QStringLiteral("Race2.Map"), RaceMap(2).bytes);
    ASSERT_FALSE(titleModified());
    mouse(QEvent::MouseButtonPress, 5, 5);
    EXPECT_TRUE(titleModified()) << "the first changed cell";
    EXPECT_TRUE(document(f).isModified());

    // Another program writes the file while the button is held.
    writeFile(QStringLiteral("Race2.Map"), RaceMap(2).f32(550, 90).bytes);
    settle();
    mouse(QEvent::MouseMove, 6, 5);
    mouse(QEvent::MouseMove, 7, 5);
    EXPECT_EQ(document(f).state().angle, 0) << "no reload under a held button";
    EXPECT_EQ(line().notice(), QString()) << "said after the release";
    mouse(QEvent::MouseButtonRelease, 7, 5);
    EXPECT_EQ(document(f).stepCount(), 2) << "the open and one stroke";
    ASSERT_TRUE(waitFor([&] { return !line().notice().isEmpty(); }));
    EXPECT_EQ(line().notice(), QStringLiteral("Race2.Map changed on disk; saving would overwrite that change."));
    EXPECT_EQ(ui(f).MapEdit1->GetTile(7, 5), 1);

    // Undone: still not the file's bytes, which another program changed.
    document(f).undo();
    EXPECT_TRUE(document(f).isModified());
}

TEST_F(Together, AStrokeOnACleanMapIsNotBrokenByAReloadThatWaitsForTheRelease)
{
    MainForm &f = formWith(QStringLiteral("Race2.Map"), RaceMap(2).cell(5, 5, 1).bytes);
    mouse(QEvent::MouseButtonPress, 5, 5); // white on white: nothing changes yet
    EXPECT_FALSE(document(f).isModified());
    writeFile(QStringLiteral("Race2.Map"), RaceMap(2).cell(5, 5, 1).f32(550, 90).bytes);
    settle();
    mouse(QEvent::MouseMove, 6, 5);
    mouse(QEvent::MouseMove, 7, 5);
    mouse(QEvent::MouseButtonRelease, 7, 5);
    EXPECT_EQ(document(f).stepCount(), 2) << "one step for the whole stroke";
    settle();
    EXPECT_EQ(document(f).state().angle, 0) << "the stroke made the map unsaved: not reloaded";
    EXPECT_EQ(ui(f).MapEdit1->GetTile(6, 5), 1);
}

TEST_F(Together, AnUndoDuringAStrokeEndsItAndTheRestOfTheDragChangesNothing)
{
    MainForm &f = makeForm();
    mouse(QEvent::MouseButtonPress, 1, 1);
    mouse(QEvent::MouseMove, 2, 1, Qt::LeftButton);
    document(f).undo();
    EXPECT_EQ(ui(f).MapEdit1->GetTile(1, 1), 0) << "the stroke so far, undone";
    for (int x = 3; x < 6; ++x)
        mouse(QEvent::MouseMove, x, 1, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, 5, 1);
    EXPECT_EQ(document(f).stepCount(), 1);
    EXPECT_EQ(ui(f).MapEdit1->GetTile(4, 1), 0);
    EXPECT_FALSE(document(f).isModified());
}

// ---- A file that no longer holds the map ---------------------------------

TEST_F(Together, AFileThatNoLongerHoldsTheMapMakesItUnsavedWork)
{
    struct Case
    {
        const char *name;
        std::function<void()> lose;
        const char *notice;
    };
    const Case cases[] = {
        {"deleted", [this] { ASSERT_TRUE(QFile::remove(path(QStringLiteral("Race2.Map")))); },
         "Race2.Map was deleted on disk: save to keep the map"},
        {"cut to 300 bytes", [this] { writeFile(QStringLiteral("Race2.Map"), RaceMap(2).bytes.left(300)); },
         "Race2.Map changed on disk and cannot be read: save to keep the map."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        services = {};
        MainForm &f = formWith(QStringLiteral("Race2.Map"), RaceMap(2).cell(4, 4, 1).bytes);
        c.lose();
        ASSERT_TRUE(waitFor([&] { return !line().notice().isEmpty(); }));
        EXPECT_TRUE(line().notice().startsWith(QLatin1String(c.notice))) << line().notice().toStdString();
        EXPECT_TRUE(document(f).isModified());
        EXPECT_TRUE(titleModified());
        EXPECT_EQ(ui(f).MapEdit1->GetTile(4, 4), 1);
        EXPECT_EQ(document(f).fileName(), path(QStringLiteral("Race2.Map")));
        EXPECT_TRUE(services.messages.isEmpty()) << "no box for a reload";

        // Saved again: safe, and nothing asked for a file that is gone or broken.
        saveMap(QStringLiteral("Race2.Map"));
        EXPECT_FALSE(document(f).isModified());
        EXPECT_EQ(line().notice(), QString());
        EXPECT_EQ(readFile(path(QStringLiteral("Race2.Map"))), RaceMap(2).cell(4, 4, 1).bytes);
    }
}

// ---- A save that did not write -------------------------------------------

TEST_F(Together, ARefusedOrFailedSaveChangesNeitherTheNameNorTheCleanState)
{
    struct Case
    {
        const char *name;
        int flags;
        const char *target; // a folder by that name cannot be written as a file
        const char *message;
    };
    const Case cases[] = {
        {"one flag", 1, "Race8.Map", "To less flags set. (Min. 2)"},
        {"a folder in the way", 2, "Race9.Map", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        services = {};
        MainForm &f = formWith(QStringLiteral("Race5.Map"), RaceMap(c.flags).bytes);
        QDir(dir.path()).mkdir(QStringLiteral("Race9.Map"));
        const QString title = f.windowTitle();
        saveMap(QLatin1String(c.target));
        ASSERT_EQ(services.messages.size(), 1);
        if (c.message) {
            EXPECT_EQ(services.messages[0].text, QLatin1String(c.message));
        }
        EXPECT_EQ(document(f).fileName(), path(QStringLiteral("Race5.Map")));
        EXPECT_EQ(f.windowTitle(), title);
        EXPECT_FALSE(document(f).isModified());
        runTimer();
        EXPECT_EQ(ui(f).LevelNr->text(), QStringLiteral("5"));

        // "Test" starts the level of the file the map came from.
        click(f, QStringLiteral("Test"));
        ASSERT_EQ(services.starts.size(), 1);
        EXPECT_EQ(services.starts[0].arguments, QStringList{QStringLiteral("4")});

        // The next save dialog proposes the name the user chose, while the
        // same map is shown; another map opened since proposes its own.
        click(f, QStringLiteral("save"));
        EXPECT_EQ(services.proposed.last(), path(QLatin1String(c.target)));

        // "new", undone: Race5's map under Race5's name, as its file holds it.
        click(f, QStringLiteral("new"));
        document(f).undo();
        EXPECT_FALSE(document(f).isModified());
        EXPECT_EQ(document(f).fileName(), path(QStringLiteral("Race5.Map")));

        // Refused again, and then another map opened: the dialog proposes
        // the opened map's name, not the one refused for the map before.
        saveMap(QLatin1String(c.target));
        writeFile(QStringLiteral("Race6.Map"), RaceMap(2).bytes);
        openMap(QStringLiteral("Race6.Map"));
        click(f, QStringLiteral("save"));
        EXPECT_EQ(services.proposed.last(), path(QStringLiteral("Race6.Map")));
    }
}

// ---- "Test" ----------------------------------------------------------------

TEST_F(Together, TestStartsOnlyALevelWhoseFileTheGameLoadsAndSaysWhyNot)
{
    MainForm &f = makeForm();
    QDir(dir.path()).mkdir(QStringLiteral("elsewhere"));
    writeFile(QStringLiteral("elsewhere/Race3.Map"), RaceMap(2).bytes);
    writeFile(QStringLiteral("elsewhere/Race4.Map"), RaceMap(2).bytes);
    writeFile(QStringLiteral("Race4.Map"), RaceMap(2).bytes);
    writeFile(QStringLiteral("mytrack.map"), RaceMap(2).bytes);
    writeFile(QStringLiteral("Race6.Map"), RaceMap(2).bytes);
    struct Case
    {
        const char *file;      // opened before "Test"; none for a new map
        bool deleteIt;         // the file deleted after the open
        const char *started;   // the level index started, or none
        const char *said;      // the start of what the status line says
    };
    const Case cases[] = {
        {nullptr, false, nullptr, "The map has no file yet"},
        {"mytrack.map", false, nullptr, "mytrack.map names no level: the game starts maps named Race<level>.Map"},
        {"Race6.Map", true, nullptr, "Race6.Map does not exist"},
        {"elsewhere/Race3.Map", false, nullptr, "The game loads Race3.Map from the game folder"},
        {"elsewhere/Race4.Map", false, "3", "The game loads Race4.Map from the game folder"},
        {"Race4.Map", false, "3", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file ? c.file : "new map");
        services.starts.clear();
        if (c.file)
            openMap(QLatin1String(c.file));
        if (c.deleteIt) {
            QFile::remove(path(QLatin1String(c.file)));
            ASSERT_TRUE(waitFor([&] { return !line().notice().isEmpty(); }));
        }
        line().showMessage(QString());
        click(f, QStringLiteral("Test"));
        EXPECT_EQ(services.starts.size(), c.started ? 1 : 0);
        if (c.started && !services.starts.isEmpty()) {
            EXPECT_EQ(services.starts[0].arguments, QStringList{QLatin1String(c.started)});
        }
        if (*c.said) {
            EXPECT_TRUE(line().text().startsWith(QLatin1String(c.said))) << line().text().toStdString();
        } else {
            EXPECT_EQ(line().text(), QString());
        }
    }
    EXPECT_TRUE(services.messages.isEmpty());
}

// ---- The game folder -------------------------------------------------------

TEST_F(Together, AReloadNeverMovesTheGameFolder)
{
    MainForm &f = makeForm();
    const QString gameFolder = QDir::currentPath();
    QDir(dir.path()).mkdir(QStringLiteral("other"));
    writeFile(QStringLiteral("other/Race2.Map"), RaceMap(2).bytes);
    openMap(QStringLiteral("other/Race2.Map"));
    EXPECT_EQ(QDir::currentPath(), gameFolder) << "a folder without the game's files";

    // Another program makes it a game folder and rewrites the map.
    writeFile(QStringLiteral("other/vezzo.exe"), "MZ");
    writeFile(QStringLiteral("other/tilelist.txt"), "X,9,9,9,9\r\n");
    writeFile(QStringLiteral("other/Race2.Map"), RaceMap(2).f32(550, 90).bytes);
    ASSERT_TRUE(waitFor([&] { return document(f).state().angle == 90; }));
    EXPECT_EQ(QDir::currentPath(), gameFolder);
    EXPECT_NE(ui(f).TilesetList->itemText(0), QStringLiteral("X"));
    EXPECT_TRUE(services.messages.isEmpty());
}

// ---- The save and another program -----------------------------------------

TEST_F(Together, ASaveAsksBeforeOverwritingAnOutsideChangeAndNeverCallsItsOwnSaveOne)
{
    MainForm &f = formWith(QStringLiteral("Race2.Map"), RaceMap(2).bytes);
    ui(f).ScreensizeSB->setValue(150);
    const QByteArray outside = RaceMap(2).f32(550, 90).bytes;
    // Replaced while the save dialog is open: the dialog runs its own loop.
    services.nestedLoops = true;
    QTimer::singleShot(0, [&] {
        QSaveFile file(path(QStringLiteral("Race2.Map")));
        file.open(QIODevice::WriteOnly);
        file.write(outside);
        file.commit();
    });
    saveMap(QStringLiteral("Race2.Map"));
    ASSERT_EQ(services.questions.size(), 1);
    EXPECT_TRUE(services.questions[0].text.startsWith(QLatin1String("Race2.Map was changed on disk by another program")));
    EXPECT_EQ(readFile(path(QStringLiteral("Race2.Map"))), outside) << "cancelled: the other program's bytes stay";
    EXPECT_TRUE(document(f).isModified());

    services.askReplies.push_back(true);
    saveMap(QStringLiteral("Race2.Map"));
    EXPECT_EQ(services.questions.size(), 2);
    EXPECT_FALSE(document(f).isModified());
    EXPECT_EQ(document(f).state().screenSize, 150);
    settle();
    EXPECT_FALSE(line().text().contains(QLatin1String("opened again"))) << line().text().toStdString();
    EXPECT_EQ(document(f).state().screenSize, 150);

    // A save with nothing changed outside asks nothing.
    ui(f).ScreensizeSB->setValue(160);
    saveMap(QStringLiteral("Race2.Map"));
    EXPECT_EQ(services.questions.size(), 2);
}

} // namespace
} // namespace mobrex::test
