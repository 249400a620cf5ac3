/*
 * Drives the main window's save and Test commands and checks what the fixture's services record:
 * the dialogs opened, the messages shown, the programs started and the files written in the test
 * folder. A save with fewer than two flags, or with text that is no number in a tile box, is
 * refused with one "Not Saved" message and leaves no file. A save that cannot be written names the
 * path and the reason and changes no value or label. Test starts vezzo.exe with one less than the
 * number after "Race" in the document's file name.
 */
#include "mainformtest.h"

#include "captions.h"

#include <QFileInfo>

namespace mobrex::test {
namespace {

using SaveMap = MainFormTest;

// After a refused save the document keeps no file name, yet the next save dialog is offered the
// refused name again.
TEST_F(SaveMap, OneFlagIsRefusedAfterTheDialogAndTheNameIsProposedAgain)
{
    MainForm &f = makeForm();
    placeFlag(3, 4);
    saveMap(QStringLiteral("Race9.Map"));

    EXPECT_EQ(services.fileDialogs, QStringList{"save"});
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].text, QStringLiteral("To less flags set. (Min. 2)"));
    EXPECT_EQ(services.messages[0].title, QStringLiteral("Not Saved"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Race9.Map"))));
    // No file holds the map under that name: the document keeps none.
    EXPECT_EQ(document(f).fileName(), QString());
    // Once the timer has run, the level label shows the caption for no level, because the document
    // has no file name.
    runTimer();
    EXPECT_EQ(ui(f).LevelNr->text(), Captions::level(std::nullopt));
    click(f, QStringLiteral("save"));
    // The fixture's services collect each name proposed to a dialog, so the last one is the one
    // offered by this second click.
    EXPECT_EQ(services.proposed.last(), path(QStringLiteral("Race9.Map")));
}

TEST_F(SaveMap, TwoFlagsWriteTheSmallestMap)
{
    MainForm &f = makeForm();
    placeFlag(3, 4);
    placeFlag(15, 0);
    saveMap(QStringLiteral("Race2.Map"));

    EXPECT_TRUE(services.messages.isEmpty());
    const QByteArray bytes = readFile(path(QStringLiteral("Race2.Map")));
    // The file size this test expects for a map with two flags.
    EXPECT_EQ(bytes.size(), 564);
    // The window's defaults and its two flags, at their offsets.
    RaceMap expected(2);
    expected.tiles(1, 2, 3, 4).flag(0, 3, 4).flag(1, 15, 0);
    EXPECT_EQ(bytes, expected.bytes);
    EXPECT_EQ(document(f).fileName(), path(QStringLiteral("Race2.Map")));
}

TEST_F(SaveMap, ACancelledSaveWritesAndShowsNothing)
{
    MainForm &f = makeForm();
    placeFlag(3, 4);
    placeFlag(5, 6);
    const std::string before = values();
    // A plain click gives the dialog no name, which counts as a cancel, unlike saveMap.
    click(f, QStringLiteral("save"));
    EXPECT_EQ(services.fileDialogs, QStringList{"save"});
    EXPECT_TRUE(services.messages.isEmpty());
    EXPECT_TRUE(document(f).fileName().isEmpty());
    // The tile list the fixture writes is the only file, so nothing was saved.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"tilelist.txt"});
    EXPECT_EQ(values(), before);
}

TEST_F(SaveMap, ATileBoxThatHoldsNoNumberStopsTheSave)
{
    MainForm &f = makeForm();
    placeFlag(3, 4);
    placeFlag(5, 6);
    ui(f).TilesetList->setCurrentIndex(2);
    tileBoxes(f)[3]->setText(QStringLiteral("abc"));
    saveMap(QStringLiteral("Race4.Map"));

    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].title, QStringLiteral("Not Saved"));
    EXPECT_TRUE(services.messages[0].text.contains(QLatin1String("abc"))) << services.messages[0].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Race4.Map"))));
}

// One save target that cannot be written: makeFolder puts a folder at the target path, and reason
// is a part of the message the window must show.
struct Unwritable
{
    const char *what;
    const char *name;
    bool makeFolder; // a folder by the file's name
    const char *reason;
};

// Makes gtest print the case's "what" text in failure output.
void PrintTo(const Unwritable &c, std::ostream *os)
{
    *os << c.what;
}

class SaveFails : public MainFormTest, public ::testing::WithParamInterface<Unwritable>
{
};

TEST_P(SaveFails, ReportsWhyAndChangesNothingElse)
{
    const Unwritable &c = GetParam();
    makeForm();
    // Every control is moved off its default, so a failed save that touched any value or label
    // would show in values() or labels().
    changeEverything();
    if (c.makeFolder) {
        ASSERT_TRUE(QDir(dir.path()).mkdir(QLatin1String(c.name)));
    }
    const std::string before = values();
    const std::string captions = labels();

    saveMap(QLatin1String(c.name));
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].title, QStringLiteral("Not Saved"));
    const QString text = services.messages[0].text;
    // The message names the full path with the platform's separators.
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(path(QLatin1String(c.name))))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String(c.reason))) << text.toStdString();
    // The folder made for the case is still there after the failed save.
    EXPECT_EQ(QFileInfo(path(QLatin1String(c.name))).isDir(), c.makeFolder);
    EXPECT_EQ(values(), before);
    EXPECT_EQ(labels(), captions);
}

// The cases are named by index, because gtest takes only letters, digits and underscores in names
// and "what" holds spaces.
INSTANTIATE_TEST_SUITE_P(Cases, SaveFails,
                         ::testing::Values(Unwritable{"missing folder", "nowhere/Race3.Map", false, "cannot be written"},
                                           Unwritable{"a folder", "Race3.Map", true, "folder"}),
                         [](const auto &info) { return std::to_string(info.index); });

// --- Starting the game ------------------------------------------------------------

struct LevelCase
{
    const char *fileName;
    // The level argument vezzo.exe should get; empty when the game must not start.
    std::optional<const char *> argument; // nothing: the game is not started
};

void PrintTo(const LevelCase &c, std::ostream *os)
{
    *os << '"' << c.fileName << '"';
}

class TestCommand : public MainFormTest, public ::testing::WithParamInterface<LevelCase>
{
};

// The game counts its levels from 0.
TEST_P(TestCommand, StartsTheGameOnTheLevelBeforeTheFileName)
{
    const LevelCase &c = GetParam();
    MainForm &f = makeForm();
    // The game loads the level's file from the game folder: it is there.
    if (*c.fileName)
        writeFile(QLatin1String(c.fileName), RaceMap(2).bytes);
    // An empty file name leaves the document without a name.
    document(f).setFileName(*c.fileName ? path(QLatin1String(c.fileName)) : QString());
    click(f, QStringLiteral("Test"));
    if (c.argument) {
        ASSERT_EQ(services.starts.size(), 1);
        EXPECT_EQ(services.starts[0].program, QStringLiteral("vezzo.exe"));
        EXPECT_EQ(services.starts[0].arguments, QStringList{QLatin1String(*c.argument)});
    } else {
        EXPECT_TRUE(services.starts.isEmpty());
    }
    EXPECT_TRUE(services.messages.isEmpty());
}

// Race0.Map still starts the game with "-1"; a negative number, no number or no file name starts
// nothing and shows no message.
INSTANTIATE_TEST_SUITE_P(Cases, TestCommand,
                         ::testing::Values(LevelCase{"Race12.Map", "11"}, LevelCase{"Race1.Map", "0"},
                                           LevelCase{"Race0.Map", "-1"}, LevelCase{"Race-2.Map", std::nullopt},
                                           LevelCase{"Race.Map", std::nullopt}, LevelCase{"", std::nullopt}),
                         [](const auto &info) { return std::to_string(info.index); });

TEST_F(TestCommand, SaysWhyTheGameCouldNotBeStarted)
{
    MainForm &f = makeForm();
    // A start error set here makes the start fail: the start is still recorded, and one message
    // holds the program's name and the error text.
    services.startError = QStringLiteral("No such program here");
    writeFile(QStringLiteral("Race3.Map"), RaceMap(2).bytes);
    document(f).setFileName(path(QStringLiteral("Race3.Map")));
    click(f, QStringLiteral("Test"));
    ASSERT_EQ(services.starts.size(), 1);
    ASSERT_EQ(services.messages.size(), 1);
    const QString text = services.messages[0].text;
    EXPECT_TRUE(text.contains(QLatin1String("vezzo.exe could not be started"))) << text.toStdString();
    EXPECT_TRUE(text.contains(services.startError)) << text.toStdString();
}

} // namespace
} // namespace mobrex::test
