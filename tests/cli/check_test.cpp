/*
 * Tests the check command of mobrex-map, run in this process through runHere, against a pack of
 * good, changed, unreadable and non-map files. It covers the text report, the exit status (0 all
 * ok, 1 some changes, 2 anything unreadable), the JSON report and named pipes. It also checks that
 * check and info leave the files unchanged, and tests the progress line that CheckProgress draws
 * on a terminal.
 */
#include "checkprogress.h"
#include "clitest.h"
#include "mapcheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <gtest/gtest.h>

namespace mobrex {
namespace {

using clitest::Folder;
using clitest::validMap;
using clitest::runHere;

// A level pack: maps that open as they are, maps that the editor changes
// or keeps values of, and files that are no map.
struct Pack
{
    // Declared first because the members below are initialised in order and each one writes
    // through folder.
    Folder folder;
    QString good1 = folder.write(QStringLiteral("pack/Race1.Map"), validMap(3).data);
    QString good2 = folder.write(QStringLiteral("pack/sub/race2.MAP"), validMap(64).data);
    // A three-flag map with the value at offset 14 set to 5, which the report gives as view
    // distance 5 becoming 10, and with cell (2, 9) set to 7, which the grid cannot show.
    QString changed = folder.write(QStringLiteral("pack/sub/Race3.Map"), validMap(3).i16(14, 5).cell(2, 9, 7).data);
    // 100 zero bytes, short of the 556 that a race map needs, so the file is unreadable.
    QString broken = folder.write(QStringLiteral("pack/zz/Race4.Map"), QByteArray(100, '\0'));
    // Neither this file nor notes.txt ends in .Map, so walking the folder passes them by and the
    // report counts 4 files. Named on the command line, readme.txt is reported as unreadable.
    QString ignored = folder.write(QStringLiteral("pack/readme.txt"), "not a map");
    QString notes = folder.write(QStringLiteral("pack/empty/notes.txt"), "no map here");

    QString path(const char *name) const { return folder.path(QString::fromLatin1(name)); }
};

TEST(Check, ReportsEachFileInTheWindowsWords)
{
    Pack pack;
    const clitest::Run run = runHere({QStringLiteral("check"), pack.path("pack")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, QString());

    // The expected lines for Race3 come from the same check that the report uses, read from the
    // file's bytes, so only their heading is taken from the model and the two lines are written
    // out.
    const MapCheck model = CheckReadMap(*ReadMapFile(Folder::contents(pack.changed), pack.changed).map);
    ASSERT_EQ(model.lines().size(), 2);
    // Files come in the report's path order: sub/Race3.Map ahead of sub/race2.MAP, capitals first.
    const QString expected = pack.good1 + QStringLiteral(": ok\n") +
                             // The heading and the lines of the window's "Opened With Changes".
                             model.summary(pack.changed).section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n') +
                             QStringLiteral("  view distance: 5 became 10\n"
                                            "  cell (2, 9): 7 kept as it is, though the grid cannot show it\n") +
                             pack.good2 + QStringLiteral(": ok\n") + pack.broken +
                             QStringLiteral(": the file ends at byte 100, but a race map takes at least 556 bytes\n"
                                            "4 files: 2 ok, 1 with values the editor changes or keeps, 1 unreadable\n");
    EXPECT_EQ(run.out, expected);
    // The heading checked above is the summary's first line, so this pins down how it begins.
    EXPECT_TRUE(model.summary(pack.changed).startsWith(pack.changed + QStringLiteral(" holds values that the editor cannot show")));
}

struct StatusCase
{
    const char *name;
    std::vector<const char *> files; // from the pack
    int status;
};

class CheckStatus : public ::testing::TestWithParam<StatusCase> {};

// Each case runs twice, as text and with --json inserted after the command word, and both runs
// must end with the same status.
TEST_P(CheckStatus, IsTheWorstOfItsFiles)
{
    Pack pack;
    QStringList args{QStringLiteral("check")};
    for (const char *f : GetParam().files)
        args << pack.path(f);
    EXPECT_EQ(runHere(args).status, GetParam().status);
    args.insert(1, QStringLiteral("--json"));
    EXPECT_EQ(runHere(args).status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckStatus,
    ::testing::Values(StatusCase{"Good", {"pack/Race1.Map", "pack/sub/race2.MAP"}, 0},
                      StatusCase{"GoodAndChanged", {"pack/Race1.Map", "pack/sub/Race3.Map"}, 1},
                      StatusCase{"ChangedAlone", {"pack/sub/Race3.Map"}, 1},
                      StatusCase{"GoodAndBroken", {"pack/Race1.Map", "pack/zz/Race4.Map"}, 2},
                      StatusCase{"ChangedAndBroken", {"pack/sub/Race3.Map", "pack/zz"}, 2},
                      StatusCase{"FolderOfGoodAndChanged", {"pack/sub"}, 1},
                      StatusCase{"AnyFileByName", {"pack/readme.txt"}, 2},
                      StatusCase{"Missing", {"pack/Race9.Map"}, 2},
                      StatusCase{"FolderWithoutMaps", {"pack/Race1.Map", "pack/empty"}, 2}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Check, JsonReportHoldsEveryFileAndChange)
{
    Pack pack;
    const clitest::Run run = runHere({QStringLiteral("check"), QStringLiteral("--json"), pack.path("pack")});
    EXPECT_EQ(run.status, 2);
    QJsonParseError error;
    const QJsonObject report = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    // format and exitStatus head the report. exitStatus matches the process status of 2 because
    // one file is unreadable.
    EXPECT_EQ(report.value(QLatin1String("format")).toInt(), 1);
    EXPECT_EQ(report.value(QLatin1String("exitStatus")).toInt(), 2);
    EXPECT_EQ(report.value(QLatin1String("summary")).toObject(),
              (QJsonObject{{"files", 4}, {"ok", 2}, {"changes", 1}, {"unreadable", 1}}));

    const QJsonArray files = report.value(QLatin1String("files")).toArray();
    // The four map files in the same order as the text report. The first two, the changed file and
    // the unreadable one are checked here.
    ASSERT_EQ(files.size(), 4);
    EXPECT_EQ(files[0].toObject(), (QJsonObject{{"path", pack.good1}, {"status", "ok"}}));
    const QJsonObject changed = files[1].toObject();
    EXPECT_EQ(changed.value(QLatin1String("path")).toString(), pack.changed);
    EXPECT_EQ(changed.value(QLatin1String("status")).toString(), QStringLiteral("changes"));
    EXPECT_EQ(changed.value(QLatin1String("changed")).toInt(), 1);
    EXPECT_EQ(changed.value(QLatin1String("kept")).toInt(), 1);
    EXPECT_EQ(changed.value(QLatin1String("changes")).toArray(),
              (QJsonArray{QJsonObject{{"kind", "changed"}, {"value", "view distance"}, {"from", 5}, {"to", 10},
                                      {"text", "view distance: 5 became 10"}},
                          QJsonObject{{"kind", "kept"}, {"value", "cell (2, 9)"}, {"from", 7}, {"to", 7},
                                      {"text", "cell (2, 9): 7 kept as it is, though the grid cannot show it"}}}));
    EXPECT_EQ(files[3].toObject().value(QLatin1String("status")).toString(), QStringLiteral("unreadable"));
    EXPECT_TRUE(files[3].toObject().value(QLatin1String("error")).toString().startsWith(pack.broken + QStringLiteral(": the file ends")));
}

TEST(Check, APipeInTheTreeIsReportedNotWaitedOn)
{
    Pack pack;
    // fifo returns an empty name where the system makes no named pipes.
    if (pack.folder.fifo(QStringLiteral("pack/Race5.Map")).isEmpty())
        GTEST_SKIP() << "named pipes in a folder exist on POSIX systems only";
    // The pipe is named once on its own and found again inside pack, so the line must appear
    // twice. Both times it is reported without being opened for reading.
    const clitest::Run run = runHere({QStringLiteral("check"), pack.path("pack/Race5.Map"), pack.path("pack")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out.count(pack.path("pack/Race5.Map") + QStringLiteral(": this is a named pipe, not a file\n")), 2) << run.out.toStdString();
}

TEST(Check, WritesNothing)
{
    Pack pack;
    // Only the top level of pack is listed. The changed map's own bytes are compared separately,
    // since check and info both read it.
    const QStringList before = QDir(pack.path("pack")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const QByteArray changed = Folder::contents(pack.changed);
    runHere({QStringLiteral("check"), pack.path("pack")});
    runHere({QStringLiteral("info"), pack.changed});
    EXPECT_EQ(QDir(pack.path("pack")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    EXPECT_EQ(Folder::contents(pack.changed), changed);
}

TEST(CheckProgress, DrawsOnlyForManyFilesAndTakesItselfAway)
{
    QString text;
    QTextStream err(&text);
    {
        // Fewer files than MinimumFiles draw nothing, even after a full redraw interval, and the
        // destructor writes nothing either.
        CheckProgress few(err, true, CheckProgress::MinimumFiles - 1);
        QThread::msleep(CheckProgress::RedrawMs + 20);
        few.advance(1);
    }
    EXPECT_EQ(text, QString());
    {
        // With false as the second argument nothing is drawn, even for 1000 files.
        CheckProgress none(err, false, 1000);
        QThread::msleep(CheckProgress::RedrawMs + 20);
        none.advance(1);
    }
    EXPECT_EQ(text, QString());

    CheckProgress many(err, true, 1000);
    // Less than RedrawMs has passed since construction, so nothing is drawn yet.
    many.advance(1); // too soon to draw
    EXPECT_EQ(text, QString());
    QThread::msleep(CheckProgress::RedrawMs + 20);
    many.advance(2);
    // A line is drawn as a carriage return and the erase-to-end-of-line escape, followed by the
    // count.
    EXPECT_EQ(text, QStringLiteral("\r\x1b[Kchecked 2 of 1000 files"));
    many.clear();
    // clear erases the line with the same two sequences, leaving the cursor at its start.
    EXPECT_EQ(text, QStringLiteral("\r\x1b[Kchecked 2 of 1000 files\r\x1b[K"));
}

// The parts of a file that an editor's save drops are no "ok".
TEST(CheckLeftOut, ACountFieldBelowZeroAndBytesAfterTheLastFlagAreToldAsToJsonTellsThem)
{
    Folder folder;
    const struct
    {
        const char *name;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"count field -5", validMap(20).i16(554, -5).data,
         {QStringLiteral("the flag count field holds -5, which the editor reads as 1 flag"),
          QStringLiteral("the 152 bytes after the last flag are left out, as the editor leaves them out")}},
        {"bytes after the last flag", validMap(3).data + QByteArray(7, 'z'),
         {QStringLiteral("the 7 bytes after the last flag are left out, as the editor leaves them out")}},
        {"neither", validMap(3).data, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes over the same Race1.Map in one folder.
        const QString path = folder.write(QStringLiteral("Race1.Map"), c.bytes);
        const clitest::Run run = runHere({QStringLiteral("check"), path});
        const clitest::Run toJson = runHere({QStringLiteral("to-json"), path});
        // to-json writes to its error stream exactly when check has left-out lines to list.
        EXPECT_EQ(toJson.err.isEmpty(), c.lines.isEmpty()) << "to-json warns of the same files";
        if (c.lines.isEmpty()) {
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.out, path + QStringLiteral(": ok\n"));
            continue;
        }
        EXPECT_EQ(run.status, 1);
        QString expected = path + QStringLiteral(": the editor leaves part of the file out:\n");
        for (const QString &line : c.lines)
            expected += QStringLiteral("  ") + line + QLatin1Char('\n');
        EXPECT_TRUE(run.out.startsWith(expected)) << run.out.toStdString();
        const clitest::Run json = runHere({QStringLiteral("check"), QStringLiteral("--json"), path});
        EXPECT_EQ(json.status, 1);
        EXPECT_TRUE(json.out.contains(QStringLiteral("\"leftOut\""))) << json.out.toStdString();
    }
}

} // namespace
} // namespace mobrex
