#pragma once

#include "mapgrid.h"

#include <QImage>

#include <array>
#include <cstdint>

namespace mobrex {

// The picture of a map grid as the editor shows it: 16 x 16 cells of
// 20 x 20 pixels on red lines, the flags as rings (the current one in
// magenta) and the deletion cross over cell (0, 0). Needs Qt Gui only, so
// that a program without a window draws the same pixels as the grid widget.
class GridPicture
{
public:
    static constexpr int Side = 320;
    static constexpr int CellSize = 20;
    static constexpr int BoxInset = 2;  // a cell's box starts 2 px into its square
    static constexpr int BoxEnd = 18;   // and ends 18 px into it, both included
    // Whether a point offset pixels into its cell's square (on each axis)
    // lies in the cell's box, where the mouse acts.
    static constexpr bool inCellBox(int offset) { return offset >= BoxInset && offset <= BoxEnd; }
    static constexpr uint32_t FallbackColour = 0x804000; // RGB(0, 64, 128): a cell value without a colour

    // The palette colour of an index from -1 to 4: cells of that value; 2 is
    // the background, 3 the rings, 4 the current ring and the cross.
    static uint32_t paletteColour(int index);
    // The colour a cell value is drawn in.
    static uint32_t cellColour(int32_t value);

    // A picture of the right size and format for drawAll, at a screen's
    // device pixel ratio: Side logical pixels across, drawn at the screen's
    // own resolution, every cell the same whole number of device pixels
    // (DrawSurface::cellPitch).
    static QImage makeImage(qreal ratio = 1);
    // Draws the whole grid: background, cells, rings, cross.
    static void drawAll(QImage &image, const MapGrid &grid);
    // Draws the rings of all flags over what is there, clearing nothing.
    static void drawFlags(QImage &image, const MapGrid &grid);
    // A fresh picture of grid.
    static QImage render(const MapGrid &grid, qreal ratio = 1);

    // Draws cell (x, y) anew, with the rings of the flags on it and, for
    // cell (0, 0), the cross: the same pixels as drawAll gives inside the
    // cell's square, since a ring never leaves the square of its cell.
    static void drawCell(QImage &image, const MapGrid &grid, int x, int y);
    // The square of cell (x, y) in the picture.
    static QRect cellSquare(int x, int y) { return QRect(CellSize * x, CellSize * y, CellSize, CellSize); }
};

} // namespace mobrex
