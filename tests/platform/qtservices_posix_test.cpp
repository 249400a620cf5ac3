// Where the editor looks for the game on a POSIX system, whose execute
// permission tells a program from a file that cannot run (Windows has none
// to tell them apart by).
#include "programfolders.h"
#include "qtservices.h"

#include <gtest/gtest.h>

#include <ostream>

namespace mobrex {
namespace {

// One arrangement of the game folder and the editor folder, with which of them LocateProgram
// should pick.
struct LocateCase
{
    const char *what;
    Kind inGameFolder;
    Kind besideEditor;
    int expected; // 0 nothing, 1 the game folder's file, 2 the editor folder's
};

void PrintTo(const LocateCase &c, std::ostream *os)
{
    *os << c.what;
}

class LocateProgramTest : public ProgramFolders, public ::testing::WithParamInterface<LocateCase>
{
};

// Runs the lookup with the work folder as the game folder and the app folder as the editor's
// folder.
TEST_P(LocateProgramTest, PrefersWhatCanBeStartedInTheGameFolderThenBesideTheEditor)
{
    const LocateCase &c = GetParam();
    const QString inWork = Place(workDir.path(), c.inGameFolder);
    const QString inApp = Place(appDir.path(), c.besideEditor);
    // Indexed by expected: "then beside the editor" has 2 and so expects inApp, while 0 expects an
    // empty text.
    const QString expected[] = {QString(), inWork, inApp};
    EXPECT_EQ(LocateProgram(kProgram, appDir.path(), workDir.path()), expected[c.expected]);
}

// Cases are named by their index, because the descriptions contain spaces, which gtest does not
// allow in test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocateProgramTest,
    ::testing::Values(LocateCase{"game folder first", Kind::Script, Kind::Script, 1},
                      LocateCase{"then beside the editor", Kind::None, Kind::Script, 2},
                      LocateCase{"a file that cannot run gives way", Kind::NotExecutable, Kind::Script, 2},
                      LocateCase{"a Windows program runs without its execute bit", Kind::WindowsProgram, Kind::Script, 1},
                      LocateCase{"a file that cannot run is still found", Kind::None, Kind::NotExecutable, 2},
                      LocateCase{"the first of two that cannot run", Kind::NotExecutable, Kind::NotExecutable, 1},
                      LocateCase{"nothing anywhere", Kind::None, Kind::None, 0}),
    [](const auto &info) { return std::to_string(info.index); });

// A runnable file on PATH is preferred over a file in the game folder that cannot run.
TEST_F(ProgramFolders, ThenOnThePathBeforeAFileThatCannotRun)
{
    QTemporaryDir pathDir;
    ASSERT_TRUE(pathDir.isValid());
    const QString onPath = Place(pathDir.path(), Kind::Script);
    Place(workDir.path(), Kind::NotExecutable);
    // The old PATH is put back before the check, so a failure here does not leave later tests
    // searching the temporary folder.
    const QByteArray before = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(pathDir.path()));
    const QString found = LocateProgram(kProgram, appDir.path(), workDir.path());
    qputenv("PATH", before);
    EXPECT_EQ(found, onPath);
}

} // namespace
} // namespace mobrex
