#include "mainformtest.h"

#include "statusline.h"

#include <QSettings>

namespace mobrex::test {
namespace {

// The game folder follows the opened map: the tileset list comes from the
// map's folder when it is a game folder, and the working directory (where
// "Test" looks first) goes with it; a failed open changes nothing.
class GameFolderTest : public MainFormTest
{
protected:
    void TearDown() override { QDir::setCurrent(before); }

    // A folder under the test's own, with the files given.
    QString folder(const QString &name, const QList<std::pair<QString, QByteArray>> &files)
    {
        QDir(dir.path()).mkpath(name);
        for (const auto &[file, bytes] : files)
            writeFile(name + QLatin1Char('/') + file, bytes);
        return QFileInfo(path(name)).absoluteFilePath();
    }

    QStringList entries() const
    {
        QStringList names;
        for (int i = 0; i < ui(*form).TilesetList->count(); ++i)
            names << ui(*form).TilesetList->itemText(i);
        return names;
    }

    const QString before = QDir::currentPath();
};

struct FollowCase
{
    const char *what;
    QList<std::pair<QString, QByteArray>> files; // of the map's folder, beside Race3.Map
    bool follows;
    QStringList entries;
    bool warned;
};

class FollowsTheMap : public GameFolderTest, public ::testing::WithParamInterface<FollowCase>
{
};

TEST_P(FollowsTheMap, OnlyIntoAGameFolder)
{
    const FollowCase &c = GetParam();
    MainForm &f = makeForm();
    f.show(); // the list's warning is said at once, not kept for the first showing
    auto files = c.files;
    files.append({QStringLiteral("Race3.Map"), RaceMap().tiles(7, 7, 7, 7).bytes});
    const QString game = folder(QStringLiteral("Spiel Ü"), files);
    services.fileReplies.push_back(game + QStringLiteral("/Race3.Map"));
    click(f, QStringLiteral("open"));

    EXPECT_EQ(QFileInfo(QDir::currentPath()) == QFileInfo(game), c.follows);
    EXPECT_EQ(entries(), c.entries);
    EXPECT_EQ(services.messages.size(), c.warned ? 1 : 0);
    EXPECT_EQ(f.statusLine().text().contains(QDir::toNativeSeparators(game)), c.follows) << f.statusLine().text().toStdString();
    // The map's tiles are looked up in the list of the folder it came from.
    EXPECT_EQ(ui(f).TilesetList->currentIndex(), c.entries.size() == 2 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FollowsTheMap,
    ::testing::Values(
        FollowCase{"a tileset list", {{"tilelist.txt", "X,1,1,1,1\r\nY,7,7,7,7\r\n"}}, true, {"X", "Y"}, false},
        FollowCase{"the game without a list", {{"vezzo.exe", "MZ"}}, true, {"Custom"}, true},
        FollowCase{"neither", {}, false, {"A", "B", "C"}, false}),
    [](const auto &info) { return std::to_string(info.index); });

TEST_F(GameFolderTest, UndoKeepsTheCatalogueAndAFailedOpenChangesNothing)
{
    MainForm &f = makeForm();
    const QString game = folder(QStringLiteral("game"), {{"tilelist.txt", "X,1,1,1,1\r\n"},
                                                         {"Race3.Map", RaceMap().bytes}});
    services.fileReplies.push_back(game + QStringLiteral("/Race3.Map"));
    click(f, QStringLiteral("open"));
    ASSERT_EQ(entries(), QStringList{"X"});

    click(f, QStringLiteral("undo"));
    EXPECT_EQ(entries(), QStringList{"X"});
    EXPECT_EQ(QFileInfo(QDir::currentPath()), QFileInfo(game));

    // The first game folder, through a map that cannot be read there: the
    // game folder stays.
    writeFile(QStringLiteral("Race5.Map"), "broken");
    const std::string shown = values();
    openMap(QStringLiteral("Race5.Map"));
    ASSERT_FALSE(services.messages.isEmpty());
    EXPECT_EQ(services.messages.last().title, QStringLiteral("Not Opened"));
    EXPECT_EQ(entries(), QStringList{"X"});
    EXPECT_EQ(QFileInfo(QDir::currentPath()), QFileInfo(game));
    EXPECT_EQ(values(), shown);
}

// The game folder kept in the settings at start-up: taken when the folder
// the editor starts in holds neither the list nor the game and the command
// line named none; a folder gone or emptied is said once and forgotten.
struct StartCase
{
    const char *what;
    const char *remembered; // under the test's folder; nullptr: none kept
    bool startInGame;       // the start folder holds a tileset list
    GameFolderSwitch::StartFolder start;
    const char *folderAfter; // the working directory after the start
    QStringList entries;
    const char *notice;     // a text the status line holds
    const char *keptAfter;  // the settings' folder after the start; nullptr: none
};

void PrintTo(const StartCase &c, std::ostream *os)
{
    *os << c.what;
}

class StartsInTheFolderKept : public GameFolderTest, public ::testing::WithParamInterface<StartCase>
{
};

TEST_P(StartsInTheFolderKept, TakenOrDropped)
{
    const StartCase &c = GetParam();
    folder(QStringLiteral("game"), {{"tilelist.txt", "X,1,1,1,1\r\nY,7,7,7,7\r\n"}});
    folder(QStringLiteral("emptied"), {{"Race1.Map", RaceMap().bytes}});
    const QString start = c.startInGame ? folder(QStringLiteral("start"), {{"tilelist.txt", "S,1,2,3,4\r\n"}})
                                        : folder(QStringLiteral("start"), {});
    if (c.remembered)
        QSettings(path(QStringLiteral("settings.ini")), QSettings::IniFormat)
            .setValue(QStringLiteral("gameFolder"), path(QString::fromUtf8(c.remembered)));

    // As main leaves it: the working directory is the folder started in.
    QDir::setCurrent(start);
    form = std::make_unique<MainForm>(services, QDir(start).filePath(QStringLiteral("tilelist.txt")), nullptr,
                                      path(QStringLiteral("settings.ini")), c.start);
    form->show();
    QCoreApplication::processEvents();

    EXPECT_EQ(QFileInfo(QDir::currentPath()), QFileInfo(c.folderAfter ? path(QString::fromUtf8(c.folderAfter)) : start));
    EXPECT_EQ(entries(), c.entries);
    // No message box at all: the status line says it.
    EXPECT_TRUE(services.messages.isEmpty()) << services.messages.value(0).text.toStdString();
    EXPECT_TRUE(form->statusLine().text().contains(QString::fromUtf8(c.notice))) << form->statusLine().text().toStdString();
    const QString kept = c.keptAfter ? QFileInfo(path(QString::fromUtf8(c.keptAfter))).absoluteFilePath() : QString();
    EXPECT_EQ(form->settings().gameFolder(), kept);
    form->settings().writeNow();
    EXPECT_EQ(QSettings(path(QStringLiteral("settings.ini")), QSettings::IniFormat).value(QStringLiteral("gameFolder")).toString(), kept);
}

using Start = GameFolderSwitch::StartFolder;
INSTANTIATE_TEST_SUITE_P(
    Cases, StartsInTheFolderKept,
    ::testing::Values(
        StartCase{"none kept, none here", nullptr, false, Start::Working, nullptr, {"Custom"},
                  "No game folder yet: open a race map of the game folder.", nullptr},
        StartCase{"kept and taken", "game", false, Start::Working, "game", {"X", "Y"}, "as in the last run", "game"},
        StartCase{"the working directory's own wins", "game", true, Start::Working, nullptr, {"S"}, "", "game"},
        StartCase{"a named folder wins and is kept", "game", true, Start::Named, nullptr, {"S"}, "", "start"},
        StartCase{"gone", "gone", false, Start::Working, nullptr, {"Custom"}, "no longer exists. No game folder yet", nullptr},
        StartCase{"no longer a game folder", "emptied", false, Start::Working, nullptr, {"Custom"},
                  "holds neither tilelist.txt nor vezzo.exe any more", nullptr}),
    [](const auto &info) { return std::to_string(info.index); });

TEST_F(GameFolderTest, TheFolderOfAMapOpenedIsKeptForTheNextStart)
{
    MainForm &f = makeForm();
    EXPECT_TRUE(f.settings().gameFolder().isEmpty());
    const QString game = folder(QStringLiteral("Spiele Größe"), {{"vezzo.exe", "MZ"}, {"Race2.Map", RaceMap().bytes}});
    services.fileReplies.push_back(game + QStringLiteral("/Race2.Map"));
    click(f, QStringLiteral("open"));
    EXPECT_EQ(f.settings().gameFolder(), game);
    form.reset();

    // Started again in a folder that is no game folder: the kept one.
    QDir::setCurrent(before);
    const QString elsewhere = folder(QStringLiteral("elsewhere"), {});
    QDir::setCurrent(elsewhere);
    form = std::make_unique<MainForm>(services, QDir(elsewhere).filePath(QStringLiteral("tilelist.txt")), nullptr,
                                      path(QStringLiteral("settings.ini")));
    EXPECT_EQ(QFileInfo(QDir::currentPath()), QFileInfo(game));
    EXPECT_TRUE(form->statusLine().text().contains(QDir::toNativeSeparators(game))) << form->statusLine().text().toStdString();
}

TEST_F(GameFolderTest, ANamedFolderWithoutAListIsStillSaidAsBefore)
{
    const QString named = folder(QStringLiteral("named"), {});
    form = std::make_unique<MainForm>(services, QDir(named).filePath(QStringLiteral("tilelist.txt")), nullptr,
                                      path(QStringLiteral("settings.ini")), GameFolderSwitch::StartFolder::Named);
    form->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_TRUE(services.messages[0].text.contains(QStringLiteral("does not exist"))) << services.messages[0].text.toStdString();
    EXPECT_EQ(form->settings().gameFolder(), named);
}

} // namespace
} // namespace mobrex::test
