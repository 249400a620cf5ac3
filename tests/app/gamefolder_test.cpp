/*
 * Tests ChooseGameFolder, which takes an optional game folder and an optional map path and returns
 * the folder to work in, or an error. The parameterised cases build one fixed tree of folders and
 * empty files in a temporary directory. Each case's relative paths are turned into absolute ones
 * under that tree, and the test compares the chosen folder and the error text. A second test
 * resolves a relative game folder from the working directory and checks that an empty one is
 * refused.
 */
#include "gamefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mobrex {
namespace {

// Paths in the cases are relative to a folder holding
//   game/tilelist.txt, game/Race3.Map   a game folder with a map
//   maps/Race3.Map                      a map folder without a tileset list
//   exe/vezzo.exe, exe/Race3.Map        a game folder without a tileset list
//   odd/tilelist.txt/                   a folder that only looks like the list
//   file                                a plain file
struct FolderCase
{
    // Printed by PrintTo as the case's name in test output.
    const char *what;
    std::optional<QString> gameDir;
    std::optional<QString> map;
    std::optional<QString> folder; // what becomes the working directory
    // Empty means no error may be given; otherwise the error must also name --game-dir.
    QString error;                 // a text the error must hold
};

// Lets gtest show a failing case by its description instead of a byte dump of the struct.
void PrintTo(const FolderCase &c, std::ostream *os)
{
    *os << c.what;
}

class ChooseGameFolderTest : public ::testing::TestWithParam<FolderCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        QDir dir(root.path());
        ASSERT_TRUE(dir.mkpath(QStringLiteral("game")));
        ASSERT_TRUE(dir.mkpath(QStringLiteral("maps")));
        ASSERT_TRUE(dir.mkpath(QStringLiteral("exe")));
        // A folder under the list's name, so the case "a folder named like the list is no list"
        // checks that a name alone is not taken as the list.
        ASSERT_TRUE(dir.mkpath(QStringLiteral("odd/tilelist.txt")));
        // Each file is created empty; only its existence and kind matter here.
        for (const char *name : {"game/tilelist.txt", "game/Race3.Map", "maps/Race3.Map", "odd/Race3.Map", "file", "exe/vezzo.exe",
                                 "exe/Race3.Map"}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

    // nullopt passes through unchanged, so "nothing given" stays nothing; "game" becomes
    // root/game.
    std::optional<QString> absolute(const std::optional<QString> &path) const
    {
        if (!path)
            return std::nullopt;
        return QDir(root.path()).filePath(*path);
    }

    QTemporaryDir root;
};

TEST_P(ChooseGameFolderTest, PicksTheFolderOrSaysWhy)
{
    const FolderCase &c = GetParam();
    const GameFolderChoice choice = ChooseGameFolder(absolute(c.gameDir), absolute(c.map));
    // Compared with the absolute expected path; an expected nullopt means no folder may be chosen.
    EXPECT_EQ(choice.folder, absolute(c.folder));
    if (c.error.isEmpty()) {
        EXPECT_TRUE(choice.error.isEmpty()) << choice.error.toStdString();
    } else {
        EXPECT_TRUE(choice.error.contains(c.error)) << choice.error.toStdString();
        EXPECT_TRUE(choice.error.contains(QStringLiteral("--game-dir"))) << choice.error.toStdString();
    }
}

// Cases are named by index, since gtest test names allow only letters, digits and underscores, and
// the descriptions hold spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseGameFolderTest,
    ::testing::Values(
        FolderCase{"nothing given keeps the working directory", std::nullopt, std::nullopt, std::nullopt, {}},
        FolderCase{"game-dir alone", "game", std::nullopt, "game", {}},
        FolderCase{"game-dir wins over the map's folder", "maps", "game/Race3.Map", "maps", {}},
        FolderCase{"game-dir without a tileset list is still taken", "maps", std::nullopt, "maps", {}},
        FolderCase{"map in a game folder", std::nullopt, "game/Race3.Map", "game", {}},
        FolderCase{"map not yet saved in a game folder", std::nullopt, "game/Race9.Map", "game", {}},
        FolderCase{"map in a folder without a tileset list", std::nullopt, "maps/Race3.Map", std::nullopt, {}},
        FolderCase{"map beside the game without a tileset list", std::nullopt, "exe/Race3.Map", "exe", {}},
        FolderCase{"a folder named like the list is no list", std::nullopt, "odd/Race3.Map", std::nullopt, {}},
        FolderCase{"game-dir that does not exist", "missing", "game/Race3.Map", std::nullopt, "missing does not exist"},
        FolderCase{"game-dir naming a file", "file", std::nullopt, std::nullopt, "file is not a folder"}),
    [](const auto &info) { return std::to_string(info.index); });

TEST(ChooseGameFolder, TakesARelativeGameDirFromTheWorkingDirectoryAndRefusesAnEmptyOne)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("game")));
    // The working directory belongs to the whole process: it is restored before any ASSERT can
    // return early and leave it changed.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root.path()));
    const GameFolderChoice relative = ChooseGameFolder(QStringLiteral("game"), std::nullopt);
    // An empty string, unlike nullopt, is a game folder that was given, and it must be refused
    // even with a map beside it.
    const GameFolderChoice empty = ChooseGameFolder(QString(), QStringLiteral("/x/Race1.Map"));
    QDir::setCurrent(before);

    ASSERT_TRUE(relative.folder);
    EXPECT_TRUE(QFileInfo(*relative.folder).isAbsolute()) << relative.folder->toStdString();
    // Canonical paths are compared because the temporary path and the chosen one may differ in
    // symlinks or dots.
    EXPECT_EQ(QFileInfo(*relative.folder).canonicalFilePath(), QFileInfo(QDir(root.path()).filePath(QStringLiteral("game"))).canonicalFilePath());
    EXPECT_FALSE(empty.folder);
    EXPECT_FALSE(empty.error.isEmpty());
}

} // namespace
} // namespace mobrex
