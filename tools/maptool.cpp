#include "maptool.h"

#include "cellshapes.h"
#include "colour.h"
#include "gridpicture.h"
#include "numbers.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace mobrex {

MapTool::Hit MapTool::hitAt(QPointF pos)
{
    // As 32-bit floats, as the mouse reports them; far off the widget they
    // act on nothing, wherever they are clamped.
    const int32_t x = nearestPixel(float(pos.x()), 1.0e9f);
    const int32_t y = nearestPixel(float(pos.y()), 1.0e9f);
    // The remainder keeps the sign of the position, so anything left of or
    // above the widget falls out here together with the lines between cells.
    if (!GridPicture::inCellBox(x % GridPicture::CellSize) || !GridPicture::inCellBox(y % GridPicture::CellSize))
        return {};
    const QPoint cell(x / GridPicture::CellSize, y / GridPicture::CellSize);
    return {CellShapes::onGrid(cell) ? Hit::Cell : Hit::Beyond, cell};
}

std::optional<QPoint> MapTool::cellAt(QPointF pos)
{
    const Hit hit = hitAt(pos);
    if (hit.kind != Hit::Cell)
        return std::nullopt;
    return hit.cell;
}

QPoint MapTool::cellTowards(QPointF pos)
{
    if (!std::isfinite(pos.x()) || !std::isfinite(pos.y()))
        return {-1, -1};
    // Far outside the widget it is enough to point past the grid.
    constexpr double Far = 4.0 * GridPicture::Side;
    return {int(std::floor(std::clamp(pos.x(), -Far, Far) / GridPicture::CellSize)),
            int(std::floor(std::clamp(pos.y(), -Far, Far) / GridPicture::CellSize))};
}

std::optional<QPoint> MapTool::cellUnder(QPointF pos)
{
    const QPoint cell = cellTowards(pos);
    if (!CellShapes::onGrid(cell))
        return std::nullopt;
    return cell;
}

std::optional<int32_t> MapTool::paintValue(int button, int shift)
{
    if (button == 1 && shift == 0)
        return 1;
    if (button == 1 && shift == 1)
        return -1;
    if (button == 2)
        return 0;
    return std::nullopt;
}

std::optional<MapTool::Paint> MapTool::paintPress(const Mouse &mouse)
{
    const std::optional<int32_t> value = paintValue(mouse.button, mouse.shift);
    const std::optional<QPoint> cell = cellAt(mouse.pos);
    if (!mouse.gestureEdge || !value || !cell)
        return std::nullopt;
    return Paint{*cell, *value};
}

void MapTool::markCells(QPainter &painter, const std::vector<QPoint> &cells, std::optional<int32_t> value)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    for (const QPoint &c : cells) {
        const QRect box = cellBox(c);
        if (value)
            painter.fillRect(box.adjusted(3, 3, -3, -3), ColorFromRgb(GridPicture::cellColour(*value)));
        // Black under yellow: one of the two stands out on every colour.
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.setPen(QPen(Qt::yellow, 1));
        painter.drawRect(box.adjusted(1, 1, -2, -2));
    }
    painter.restore();
}

QRect MapTool::cellBox(QPoint cell)
{
    const QRect square = GridPicture::cellSquare(cell.x(), cell.y());
    constexpr int BoxSide = GridPicture::BoxEnd - GridPicture::BoxInset + 1;
    return {square.x() + GridPicture::BoxInset, square.y() + GridPicture::BoxInset, BoxSide, BoxSide};
}

void MapTool::frameCells(QPainter &painter, QRect cells)
{
    const QRect pixels(cells.x() * GridPicture::CellSize, cells.y() * GridPicture::CellSize,
                       cells.width() * GridPicture::CellSize, cells.height() * GridPicture::CellSize);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // Yellow dashes on a black line: one of the two stands out on every
    // colour, the red lines between the cells included.
    painter.setPen(QPen(Qt::black, 3));
    painter.drawRect(pixels.adjusted(1, 1, -2, -2));
    painter.setPen(QPen(Qt::yellow, 1, Qt::DashLine));
    painter.drawRect(pixels.adjusted(1, 1, -2, -2));
    painter.restore();
}

} // namespace mobrex
