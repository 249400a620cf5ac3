#pragma once

#include "mapgrid.h"

#include <cstdint>

namespace mobrex {

// The flags that stand on cell (x, y) as the grid shows them (their rings):
// bit j for flag j, numbered as the route numbers them. The one rule for
// every place that shows or names a cell's flags: the grid's picture of a
// cell, the status line, the screen reader's cells.
inline uint64_t flagsOnCell(const MapGrid &grid, int x, int y)
{
    static_assert(MapGrid::FlagCount <= 64, "one bit per flag");
    uint64_t flags = 0;
    for (int j = 0; j < MapGrid::FlagCount; ++j) {
        const Flag &f = grid.flags()[j];
        if (f.showsRing() && f.x == float(x) && f.y == float(y))
            flags |= uint64_t(1) << j;
    }
    return flags;
}

} // namespace mobrex
