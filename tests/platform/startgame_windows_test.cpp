#include "qtservices.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <windows.h>

namespace mobrex {
namespace {

// "Test" on Windows, on a stand-in for the game that records how it was
// started: from a game folder whose name has a space and other scripts, as
// the working folder, maximised, with the level as its one argument and no
// shell between.
TEST(StartGameOnWindows, StartsTheGameFromItsFolderMaximisedWithTheLevel)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString game = QDir(root.path()).filePath(QStringLiteral("Карты-地图 game"));
    ASSERT_TRUE(QDir().mkpath(game));
    const QString exe = QDir(game).filePath(QStringLiteral("vezzo.exe"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(MOBREX_FAKE_GAME), exe));
    const QString record = QDir(root.path()).filePath(QStringLiteral("record.txt"));
    qputenv("MOBREX_FAKE_GAME_RECORD", QDir::toNativeSeparators(record).toUtf8());
    const QString oldDir = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(game));

    const QString error = QtServices().startProgram(QStringLiteral("vezzo.exe"), {QStringLiteral("4")});
    QDir::setCurrent(oldDir);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    QStringList lines;
    for (QDeadlineTimer deadline(20000); !deadline.hasExpired(); QThread::msleep(20)) {
        QFile file(record);
        if (file.open(QIODevice::ReadOnly)) {
            lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
            break;
        }
    }
    ASSERT_EQ(lines.size(), 6) << lines.join(QLatin1Char('|')).toStdString();
    // The program by its full path, quoted for the space, then the level.
    EXPECT_EQ(lines[0].toStdString(), QStringLiteral("\"%1\" 4").arg(QDir::toNativeSeparators(exe)).toStdString());
    EXPECT_EQ(QDir::cleanPath(QDir::fromNativeSeparators(lines[1])).toLower().toStdString(),
              QDir::cleanPath(game).toLower().toStdString());
    EXPECT_EQ(lines[2].toStdString(), "show window");
    EXPECT_EQ(lines[3].toStdString(), std::to_string(SW_SHOWMAXIMIZED));
    EXPECT_EQ(lines[4].toStdString(), "end");
}

TEST(StartGameOnWindows, NamesWhereItLookedWhenTheGameIsNowhere)
{
    QTemporaryDir game;
    ASSERT_TRUE(game.isValid());
    const QString oldDir = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(game.path()));
    const QString error = QtServices().startProgram(QStringLiteral("mobrex-no-such-game.exe"), {QStringLiteral("4")});
    QDir::setCurrent(oldDir);
    EXPECT_TRUE(error.startsWith(QStringLiteral("\"mobrex-no-such-game.exe\" was found neither in the game folder %1, nor beside the editor")
                                     .arg(QDir::toNativeSeparators(game.path()))))
        << error.toStdString();
}

} // namespace
} // namespace mobrex
