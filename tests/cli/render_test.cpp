/*
 * Checks that the render command draws the same picture the editor's grid widget shows for the
 * same map, for every map in pictureMaps. widgetPicture opens the map through MapDocument and
 * MapEdit, and rendered runs the program and reads back its PNG; both are brought to RGB32 before
 * they are compared. Further tests check that --scale repeats each pixel, that --numbers changes
 * only the cells holding a flag, and that a bad scale is refused with no file written.
 */
#include "clitest.h"
#include "gridpicture.h"
#include "mapdocument.h"
#include "mapedit.h"
#include "mappicture.h"
#include "samplemap.h"

#include <QImage>

#include <gtest/gtest.h>

namespace mobrex {
namespace {

using clitest::Folder;
using clitest::validMap;
using clitest::runHere;

// The picture the grid widget shows once the editor has opened file.
QImage widgetPicture(const QString &file)
{
    MapDocument document;
    const MapDocument::OpenResult opened = document.open(file);
    // A map that will not open fails here and reports why.
    EXPECT_TRUE(opened.opened) << opened.errorString.toStdString();
    MapEdit edit(document);
    edit.Refresh();
    return edit.picture();
}

QImage rendered(const QString &file, const QStringList &options = {})
{
    Folder out;
    const QString png = out.path(QStringLiteral("map.png"));
    const clitest::Run run = runHere(QStringList{QStringLiteral("render"), file, QStringLiteral("-o"), png} + options);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // Both pictures are brought to RGB32, so == compares pixels and not formats.
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

// Maps the grid shows in every way: the sample folder's, one with values
// the editor changes (flags on the cross cell dropped, flag 0 among them,
// so that another flag is the current one; cells the palette has no colour
// for; a flag off the grid) and a full flag table.
std::vector<QString> pictureMaps(const Folder &folder)
{
    MapBytes odd = validMap(6);
    odd.cell(4, 4, 2).cell(5, 4, 3).cell(6, 4, 4).cell(7, 4, 99).cell(0, 0, 1).i16(14, 3);
    // flag takes an index, then x and y; flag 3 at x 20 lies past the 16 columns of the grid, and
    // flags 4 and 5 share cell 5,5.
    odd.flag(0, 0, 0).flag(1, 0, 0).flag(2, 7, 7).flag(3, 20, 3).flag(4, 5, 5).flag(5, 5, 5);
    return {clitest::samplePath(QStringLiteral("Race1.Map")), clitest::samplePath(QStringLiteral("Race2.Map")),
            clitest::samplePath(QStringLiteral("Race3.Map")), folder.write(QStringLiteral("Race4.Map"), odd.data),
            folder.write(QStringLiteral("Race5.Map"), EncodeMapFile(SampleMap(64)))};
}

TEST(Render, IsTheGridWidgetsPictureOfTheSameMap)
{
    Folder folder;
    for (const QString &file : pictureMaps(folder)) {
        const QImage widget = widgetPicture(file);
        const QImage picture = rendered(file);
        ASSERT_EQ(picture.size(), QSize(GridPicture::Side, GridPicture::Side));
        EXPECT_TRUE(picture == widget.convertToFormat(QImage::Format_RGB32)) << file.toStdString();
    }
}

TEST(Render, ScaleRepeatsEveryPixel)
{
    const QString file = clitest::samplePath(QStringLiteral("Race2.Map"));
    const QImage one = rendered(file);
    const QImage three = rendered(file, {QStringLiteral("--scale"), QStringLiteral("3")});
    // 960 is three times GridPicture::Side, which makes Side 320.
    ASSERT_EQ(three.size(), QSize(960, 960));
    for (int y = 0; y < three.height(); ++y)
        for (int x = 0; x < three.width(); ++x)
            ASSERT_EQ(three.pixel(x, y), one.pixel(x / 3, y / 3)) << x << ", " << y;
}

TEST(Render, NumbersAreDrawnInTheFlagsCellsOnly)
{
    Folder folder;
    const QString file = folder.write(QStringLiteral("Race6.Map"), validMap(3).flag(2, 9, 9).data);
    const QImage plain = rendered(file, {QStringLiteral("--scale"), QStringLiteral("2")});
    // "--scale 2" and "--scale=2" are both accepted, and both pictures must come out the same
    // size.
    const QImage numbered = rendered(file, {QStringLiteral("--numbers"), QStringLiteral("--scale=2")});
    ASSERT_EQ(numbered.size(), plain.size());
    const MapGrid grid = MapPicture::editorGrid(*ReadMapFile(Folder::contents(file), file).map);
    auto flagCell = [&](int cx, int cy) {
        for (const Flag &f : grid.flags())
            if (!f.isEmpty() && int(f.x) == cx && int(f.y) == cy)
                return true;
        return false;
    };
    int changedInFlagCells[16][16] = {};
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            // At scale 2 a cell is 40 pixels, 640 / 16; pixel (85, 370) lies in cell (2, 9).
            const int cx = x / 40;
            const int cy = y / 40;
            if (plain.pixel(x, y) == numbered.pixel(x, y))
                continue;
            ASSERT_TRUE(flagCell(cx, cy)) << "pixel " << x << ", " << y << " changed outside a flag's cell";
            ++changedInFlagCells[cx][cy];
        }
    }
    EXPECT_GT(changedInFlagCells[1][0], 0); // flag 0
    EXPECT_GT(changedInFlagCells[2][0], 0); // flag 1
    EXPECT_GT(changedInFlagCells[9][9], 0); // flag 2
}

TEST(Render, RefusesABadScaleAndWritesNothing)
{
    Folder folder;
    // Out of range (0, 17), not a whole number ("two", "1.5") and empty: each must be refused.
    for (const char *scale : {"0", "17", "two", "1.5", ""}) {
        const QString png = folder.path(QStringLiteral("map.png"));
        const clitest::Run run = runHere({QStringLiteral("render"), clitest::samplePath(QStringLiteral("Race1.Map")), QStringLiteral("-o"),
                                          png, QStringLiteral("--scale"), QString::fromLatin1(scale)});
        EXPECT_EQ(run.status, 2) << scale;
        EXPECT_TRUE(run.err.contains(QLatin1String("--scale takes a whole number from 1 to 16"))) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(png));
    }
}

} // namespace
} // namespace mobrex
