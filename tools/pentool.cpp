#include "pentool.h"

#include "cellshapes.h"
#include "gridpicture.h"
#include "mapdocument.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace mobrex {

void PenTool::press(const Mouse &mouse)
{
    // A second button pressed during a stroke belongs to the same stroke.
    if (mouse.gestureEdge) {
        m_host.document().beginStroke();
        m_inStroke = true;
        m_cancelled = false;
        m_strokeCell.reset();
    }
    if (!m_cancelled) {
        action(mouse.button, mouse.shift, float(mouse.pos.x()), float(mouse.pos.y()), true);
        trackStroke(mouse.pos);
    }
}

void PenTool::move(const Mouse &mouse)
{
    // An undo, a save or an open during the drag ended the stroke: the rest
    // of the drag changes nothing, rather than making a step of each cell.
    if (m_inStroke && !m_host.document().inStroke())
        m_cancelled = true;
    if (m_cancelled && mouse.button != 0)
        return;
    const bool stroke = m_inStroke && mouse.button != 0;
    if (stroke)
        enterCellsBefore(mouse);
    action(mouse.button, mouse.shift, float(mouse.pos.x()), float(mouse.pos.y()), false);
    if (stroke)
        trackStroke(mouse.pos);
}

void PenTool::release(const Mouse &mouse)
{
    if (mouse.gestureEdge) {
        m_lastCell.reset();
        m_strokeCell.reset();
        m_inStroke = false;
        m_cancelled = false;
        m_host.document().endStroke();
    }
}

bool PenTool::cancel()
{
    if (!m_inStroke || m_cancelled)
        return false;
    m_cancelled = true;
    m_lastCell.reset();
    m_strokeCell.reset();
    m_host.document().cancelStroke();
    return true;
}

void PenTool::enterCellsBefore(const Mouse &mouse)
{
    const std::optional<QPoint> cell = cellAt(mouse.pos);
    if (!m_strokeCell || !cell)
        return;
    // The line's ends are the cell acted on last and the one this event acts
    // on itself: neighbours and the same cell add nothing.
    const std::vector<QPoint> line = CellShapes::line(*m_strokeCell, *cell);
    constexpr int Half = GridPicture::CellSize / 2;
    for (size_t i = 1; i + 1 < line.size(); ++i)
        action(mouse.button, mouse.shift, float(GridPicture::CellSize * line[i].x() + Half),
               float(GridPicture::CellSize * line[i].y() + Half), false);
}

void PenTool::trackStroke(QPointF pos)
{
    // A pointer that left the grid may have come back anywhere: no line is
    // drawn through where it went. On the lines between cells it crossed
    // nothing yet, and the last cell stays.
    const bool overGrid = pos.x() >= 0 && pos.y() >= 0 && pos.x() < GridPicture::Side && pos.y() < GridPicture::Side;
    if (!overGrid)
        m_strokeCell.reset();
    else if (const std::optional<QPoint> cell = cellAt(pos))
        m_strokeCell = cell;
}

void PenTool::action(int button, int shift, float px, float py, bool press)
{
    MapDocument &document = m_host.document();
    if (press)
        m_lastCell.reset();
    const Hit hit = hitAt(QPointF(px, py));
    // A held button dragged past the right or lower edge: no event.
    if (hit.kind == Hit::Beyond)
        return;
    if (hit.kind == Hit::Cell) {
        const int col = hit.cell.x();
        const int row = hit.cell.y();
        const int cell = MapLimits::cellIndex(col, row);
        const int32_t before = document.grid().GetTile(col, row);
        if (button == 1 && shift == 2) {
            // On the cross, moves inside the cell delete nothing more:
            // one deletion per press or per entry into the cell.
            const bool again = MapLimits::isCrossCell(col, row) && m_lastCell == cell;
            if (!again && document.placeFlag(col, row))
                m_host.redrawChanged();
        } else if (const std::optional<int32_t> value = paintValue(button, shift)) {
            document.paintCell(col, row, *value);
        }
        if (button == 1) {
            document.limitFlagNr();
            m_lastCell = cell;
        }
        if (document.grid().GetTile(col, row) != before)
            m_host.redrawChanged();
    }
    m_host.edited();
}

void PenTool::drawIcon(QPainter &p)
{
    // A pencil, point down to the left.
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(240, 190, 70));
    p.drawPolygon(QPolygonF({QPointF(16, 3), QPointF(21, 8), QPointF(9, 20), QPointF(4, 15)}));
    p.setBrush(QColor(60, 60, 60));
    p.drawPolygon(QPolygonF({QPointF(4, 15), QPointF(9, 20), QPointF(3, 21)}));
}

} // namespace mobrex
