#pragma once

#include "mapfile.h"

namespace mobrex {

// A map that uses the whole layout: flagCount flags on distinct cells (none
// on (0, 0)), every cell and field away from its default.
inline MapFile SampleMap(int flagCount)
{
    MapFile m;
    m.raceHeight = 7;
    m.matrixHeightExtra = 3;
    m.groundType = 1;
    m.backgroundColor = {1, 128, 255};
    m.viewDistance = 60;
    m.carDistance = 9;
    m.tiles = {1, 2, 10, 11};
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            m.cells[x][y] = int16_t((x + y) % 2 == 0 ? 1 : -1);
    m.flagCount = int16_t(flagCount);
    for (int j = 0; j < flagCount; ++j)
        m.flags[j] = {int16_t(j % 15 + 1), int16_t(j / 15 * 3)};
    m.screenSize = 180;
    m.angle = 270;
    return m;
}

} // namespace mobrex
