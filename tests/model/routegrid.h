#pragma once

// A grid's flags as a route written out by their cells, for the tests of
// the edits that move them.

#include "mapgrid.h"

#include <utility>
#include <vector>

namespace mobrex {

using RouteCell = std::pair<int, int>;
using Route = std::vector<RouteCell>;

// A grid whose flags were laid on these cells in turn, as Ctrl-clicks lay
// them, with the current number given.
inline MapGrid withRoute(const Route &route, int16_t current)
{
    MapGrid grid;
    for (auto [x, y] : route) {
        grid.PlaceFlag(x, y);
        grid.LimitFlagNr();
    }
    grid.setflagnr(current);
    return grid;
}

// The cells of the flags in their order, empty entries left out.
inline Route routeOf(const MapGrid &grid)
{
    Route out;
    for (const Flag &f : grid.flags())
        if (!f.isEmpty())
            out.emplace_back(int(f.x), int(f.y));
    return out;
}

} // namespace mobrex
