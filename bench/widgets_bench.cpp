// The redraw of the self-drawing widgets into their pictures.

#include "distview.h"
#include "mapedit.h"

#include <benchmark/benchmark.h>

namespace mobrex {
namespace {

// Budget: a full grid Refresh <= 150 us (median). Every cell painted and all
// 64 flags set, so that every ring is drawn.
void BM_MapEdit_Refresh(benchmark::State &state)
{
    MapDocument document;
    MapEdit edit(document);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            edit.SetTile(x, y, static_cast<int16_t>((x * 16 + y) % 7 - 1)); // -1..5, 5 has no palette entry
    for (int16_t j = 0; j < 64; ++j) {
        int16_t nr = j;
        edit.SetFlagX(nr, static_cast<int16_t>(1 + j % 15));
        edit.SetFlagY(nr, static_cast<int16_t>(j / 15));
    }
    edit.setflagnr(10);
    // Whole every time: a picture that shows the grid already is otherwise
    // left as it is.
    edit.setPartialRedraw(false);
    for (auto _ : state) {
        edit.Refresh();
        benchmark::DoNotOptimize(edit.picture().constBits());
    }
}
BENCHMARK(BM_MapEdit_Refresh);

// Budget: a full Refresh <= 150 us (median); the gauge is far smaller.
void BM_DistView_Refresh(benchmark::State &state)
{
    DistView view;
    int16_t which = 0;
    view.setdist(which, 100);
    which = 1;
    view.setdist(which, 20);
    for (auto _ : state) {
        view.Refresh();
        benchmark::DoNotOptimize(view.picture().constBits());
    }
}
BENCHMARK(BM_DistView_Refresh);

} // namespace
} // namespace mobrex
