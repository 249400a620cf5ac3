#include "mainformtest.h"

#include "statusline.h"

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

} // namespace
} // namespace mobrex::test
