#pragma once

#include "mapgrid.h"

#include <QPoint>

#include <vector>

namespace mobrex {

// The sets of cells that the grid's shape tools change: a rectangle, a
// straight line and a fill. Pure geometry on the grid's cell coordinates
// (0 to 15); a corner or a start off the grid gives no cells.
class CellShapes
{
public:
    // Every cell of the rectangle that corners a and b span, in either order.
    static std::vector<QPoint> rectangle(QPoint a, QPoint b);
    // The cells of the straight line between the centres of a and b: one cell
    // per step along the longer axis, the other coordinate rounded to the
    // nearest cell (a tie to the larger coordinate, so that the line from b
    // to a is the same set). From a to b; a alone when a == b.
    static std::vector<QPoint> line(QPoint a, QPoint b);
    // The cell start and every cell joined to it through edges (up, down,
    // left, right) over cells of the same value.
    static std::vector<QPoint> fill(const MapGrid::Cells &cells, QPoint start);

    static bool onGrid(QPoint p) { return p.x() >= 0 && p.x() < MapGrid::Size && p.y() >= 0 && p.y() < MapGrid::Size; }
};

} // namespace mobrex
