// The grid's tools on the largest edits they make: a fill over the whole
// grid and a route of 64 flags edited in its middle, in the model alone and
// as the document's undoable steps. Each runs once per click, inside the
// 20 us budget of one mouse event.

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
