#include "maptool.h"

#include "cellshapes.h"
#include "colour.h"
#include "gridpicture.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace mobrex {

std::optional<QPoint> MapTool::cellAt(QPointF pos)
{
    if (!std::isfinite(pos.x()) || !std::isfinite(pos.y()) || pos.x() < 0 || pos.y() < 0 ||
        pos.x() >= GridPicture::Side || pos.y() >= GridPicture::Side)
        return std::nullopt;
    const int x = static_cast<int>(std::nearbyint(pos.x()));
    const int y = static_cast<int>(std::nearbyint(pos.y()));
    const int rx = x % GridPicture::CellSize;
    const int ry = y % GridPicture::CellSize;
    if (rx < GridPicture::BoxInset || rx > GridPicture::BoxEnd || ry < GridPicture::BoxInset || ry > GridPicture::BoxEnd)
        return std::nullopt;
    const QPoint cell(x / GridPicture::CellSize, y / GridPicture::CellSize);
    if (!CellShapes::onGrid(cell))
        return std::nullopt;
    return cell;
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
