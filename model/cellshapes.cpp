/*
 * Computes the cell lists for the grid's shape tools. rectangle walks the span row by row, line
 * steps one cell at a time along the longer axis and rounds the other coordinate, and fill floods
 * out from a start cell over cells of equal value. Each function first checks its corners or start
 * with onGrid and returns an empty list when any is off the grid; the calls share no state.
 */
#include "cellshapes.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace mobrex {

std::vector<QPoint> CellShapes::rectangle(QPoint a, QPoint b)
{
    std::vector<QPoint> cells;
    if (!onGrid(a) || !onGrid(b))
        return cells;
    const int x0 = std::min(a.x(), b.x()), x1 = std::max(a.x(), b.x());
    const int y0 = std::min(a.y(), b.y()), y1 = std::max(a.y(), b.y());
    // The count is exact: corners (2, 5) and (4, 3) span 3 by 3 cells, so 9 places are reserved.
    cells.reserve((x1 - x0 + 1) * (y1 - y0 + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            cells.emplace_back(x, y);
    return cells;
}

namespace {

// floor(n / d) for d > 0.
int floorDiv(int n, int d)
{
    // C++ division truncates toward zero, so a negative n is rounded down by hand: n = -3, d = 4
    // gives -((3 + 3) / 4) = -1, which is floor(-0.75).
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

} // namespace

std::vector<QPoint> CellShapes::line(QPoint a, QPoint b)
{
    std::vector<QPoint> cells;
    if (!onGrid(a) || !onGrid(b))
        return cells;
    const int dx = b.x() - a.x();
    const int dy = b.y() - a.y();
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const int steps = std::max(std::abs(dx), std::abs(dy));
    cells.reserve(steps + 1);
    if (steps == 0) {
        cells.push_back(a);
        return cells;
    }
    // Walk the longer axis from the end with its lower coordinate, so that
    // the rounding of a tie depends on the cells, not on the direction.
    const bool forward = alongX ? dx > 0 : dy > 0;
    const QPoint from = forward ? a : b;
    const int major = alongX ? std::abs(dx) : std::abs(dy);
    const int minor = (alongX ? dy : dx) * (forward ? 1 : -1);
    for (int t = 0; t <= steps; ++t) {
        // from.minor + round(t * minor / major), a half rounded up.
        const int offset = floorDiv(2 * t * minor + major, 2 * major);
        cells.push_back(alongX ? QPoint(from.x() + t, from.y() + offset) : QPoint(from.x() + offset, from.y() + t));
    }
    // The walk started at b, so it is reversed to run from a to b as callers expect.
    if (!forward)
        std::reverse(cells.begin(), cells.end());
    return cells;
}

std::vector<QPoint> CellShapes::fill(const MapGrid::Cells &cells, QPoint start)
{
    std::vector<QPoint> out;
    if (!onGrid(start))
        return out;
    const int32_t value = cells[start.x()][start.y()];
    // A cell is marked as seen when it is pushed, not when it is popped. Each cell therefore
    // enters the stack at most once, and one slot per grid cell is enough.
    std::array<bool, MapGrid::Size * MapGrid::Size> seen{};
    std::array<QPoint, MapGrid::Size * MapGrid::Size> stack;
    int top = 0;
    auto visit = [&](int x, int y) {
        if (x < 0 || x >= MapGrid::Size || y < 0 || y >= MapGrid::Size)
            return;
        // seen is indexed as x * Size + y, the same column-major order as cells[x][y].
        bool &s = seen[x * MapGrid::Size + y];
        if (s || cells[x][y] != value)
            return;
        s = true;
        stack[top++] = QPoint(x, y);
    };
    visit(start.x(), start.y());
    out.reserve(MapGrid::Size * MapGrid::Size);
    while (top > 0) {
        const QPoint p = stack[--top];
        out.push_back(p);
        visit(p.x() + 1, p.y());
        visit(p.x() - 1, p.y());
        visit(p.x(), p.y() + 1);
        visit(p.x(), p.y() - 1);
    }
    return out;
}

} // namespace mobrex
