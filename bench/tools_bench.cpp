// The grid's tools on the largest edits they make: a fill over the whole
// grid, a route of 64 flags edited in its middle and the whole grid rotated
// with 64 flags, in the model alone and as the document's undoable steps.
// Each runs once per click or key, inside the 20 us budget of one mouse
// event.

#include "cellshapes.h"
#include "gridpicture.h"
#include "mapdocument.h"
#include "routepicture.h"

#include <QPainter>

#include <benchmark/benchmark.h>

namespace mobrex {
namespace {

MapGrid routeOf(int count)
{
    MapGrid grid;
    for (int k = 0; k < count; ++k) {
        grid.PlaceFlag(1 + k % 15, 1 + k / 15);
        grid.LimitFlagNr();
    }
    return grid;
}

void BM_Tools_FillCellsWholeGrid(benchmark::State &state)
{
    const MapGrid grid;
    for (auto _ : state) {
        const std::vector<QPoint> cells = CellShapes::fill(grid.cells(), {7, 7});
        benchmark::DoNotOptimize(cells.data());
        if (cells.size() != 256) {
            state.SkipWithError("the fill missed cells");
            break;
        }
    }
}
BENCHMARK(BM_Tools_FillCellsWholeGrid);

// The fill as the Fill tool makes it: the cells found, painted as one step
// and the step undone again, so that every round fills all 256 cells.
void BM_Tools_DocumentFillWholeGridAndUndo(benchmark::State &state)
{
    MapDocument document;
    document.start();
    for (auto _ : state) {
        document.paintCells(CellShapes::fill(document.grid().cells(), {7, 7}), 1, QStringLiteral("Fill"));
        document.undo();
    }
    if (document.grid().GetTile(15, 15) != 0)
        state.SkipWithError("the undo left the fill");
}
BENCHMARK(BM_Tools_DocumentFillWholeGridAndUndo);

// An insert in the middle of a 63-flag route, which makes it 64, and the
// deletion of that flag again: the most entries a route edit moves.
void BM_Tools_RouteInsertDelete64(benchmark::State &state)
{
    MapGrid grid = routeOf(63);
    grid.setflagnr(31);
    for (auto _ : state) {
        if (grid.insertFlag(9, 9) != MapGrid::RouteEdit::Changed ||
            grid.deleteFlagAt(9, 9) != MapGrid::RouteEdit::Changed) {
            state.SkipWithError("the route edit was refused");
            break;
        }
        benchmark::DoNotOptimize(grid);
    }
}
BENCHMARK(BM_Tools_RouteInsertDelete64);

// "Reverse route" on 64 flags through the document: one step each round,
// undone again.
void BM_Tools_DocumentReverse64AndUndo(benchmark::State &state)
{
    MapDocument document;
    document.start();
    document.beginStroke();
    for (int k = 0; k < 64; ++k) {
        document.placeFlag(1 + k % 15, 1 + k / 15);
        document.limitFlagNr();
    }
    document.endStroke();
    for (auto _ : state) {
        document.reverseRoute();
        document.undo();
    }
}
BENCHMARK(BM_Tools_DocumentReverse64AndUndo);

// A grid of every value with 64 flags, none in a corner: the whole grid
// turns four times without a refusal.
MapGrid busyRouteOf64()
{
    MapGrid grid = routeOf(64);
    for (int x = 0; x < MapGrid::Size; ++x)
        for (int y = 0; y < MapGrid::Size; ++y)
            grid.PaintCell(x, y, (x + 2 * y) % 6 - 1);
    return grid;
}

// The largest region edit: all 256 cells and 64 flags rotated, as the Select
// tool's Z does it with the whole grid selected.
void BM_Tools_Rotate16x16With64Flags(benchmark::State &state)
{
    MapGrid grid = busyRouteOf64();
    for (auto _ : state) {
        if (grid.turnRegion(MapGrid::wholeGrid(), CellBlock::Turn::RotateClockwise) != MapGrid::RegionEdit::Changed) {
            state.SkipWithError("the rotation was refused");
            break;
        }
        benchmark::DoNotOptimize(grid);
    }
}
BENCHMARK(BM_Tools_Rotate16x16With64Flags);

// That rotation through the document, one step, and its undo.
void BM_Tools_DocumentRotate16x16With64FlagsAndUndo(benchmark::State &state)
{
    MapDocument document;
    document.start();
    const MapGrid busy = busyRouteOf64();
    document.placeCells({0, 0}, busy.lift(MapGrid::wholeGrid()));
    document.beginStroke();
    for (const Flag &f : busy.flags()) {
        document.placeFlag(int(f.x), int(f.y));
        document.limitFlagNr();
    }
    document.endStroke();
    for (auto _ : state) {
        if (document.turnRegion(MapGrid::wholeGrid(), CellBlock::Turn::RotateClockwise) != MapGrid::RegionEdit::Changed) {
            state.SkipWithError("the rotation was refused");
            break;
        }
        document.undo();
    }
    if (!(document.grid().cells() == busy.cells()))
        state.SkipWithError("the undo left the rotation");
}
BENCHMARK(BM_Tools_DocumentRotate16x16With64FlagsAndUndo);

// The route of 64 flags drawn over the grid's picture, as the grid widget
// paints it on every repaint while "Show route" is on: lines, arrowheads,
// the first flag's frame and 64 numbers.
void BM_Tools_DrawRoute64(benchmark::State &state)
{
    const MapGrid grid = routeOf(64);
    const QImage picture = GridPicture::render(grid);
    QImage image = picture;
    for (auto _ : state) {
        QPainter painter(&image);
        painter.drawImage(0, 0, picture);
        RoutePicture::draw(painter, grid);
    }
    benchmark::DoNotOptimize(image.bits());
}
BENCHMARK(BM_Tools_DrawRoute64);

} // namespace
} // namespace mobrex
