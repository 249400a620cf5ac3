/*
 * Flood fill: a press records the start cell and the button's value, and the release fills the
 * region computed from the grid as it stands then, as one "Fill" step. Moves only track the
 * hovered cell for the preview; cancel drops a press so its release does nothing.
 */
#include "filltool.h"

#include "cellshapes.h"
#include "mapdocument.h"

#include <QPainter>

namespace mobrex {

void FillTool::press(const Mouse &mouse)
{
    const std::optional<Paint> paint = paintPress(mouse);
    // A second press while one is under way is ignored, so the first press's cell and value stand.
    if (m_pressed || !paint)
        return;
    m_pressed = paint->cell;
    m_value = paint->value;
}

void FillTool::move(const Mouse &mouse)
{
    const std::optional<QPoint> cell = cellAt(mouse.pos);
    if (cell != m_hover) {
        m_hover = cell;
        m_host.updatePreview();
    }
}

void FillTool::release(const Mouse &mouse)
{
    // Only the edge of the gesture commits, and only with a press recorded.
    if (!m_pressed || !mouse.gestureEdge)
        return;
    const QPoint start = *m_pressed;
    m_pressed.reset();
    // The region is taken at the release, from the grid as it is then.
    m_host.document().paintCells(CellShapes::fill(m_host.document().grid().cells(), start), m_value,
                                 QStringLiteral("Fill"));
}

void FillTool::leave()
{
    m_hover.reset();
    m_host.updatePreview();
}

bool FillTool::cancel()
{
    // Tells whether there was a press to drop.
    const bool pressed = m_pressed.has_value();
    m_pressed.reset();
    return pressed;
}

void FillTool::paintPreview(QPainter &painter) const
{
    // The pressed region is shown while a press is under way, otherwise the hovered one.
    const std::optional<QPoint> at = m_pressed ? m_pressed : m_hover;
    if (at)
        markCells(painter, CellShapes::fill(m_host.document().grid().cells(), *at));
}

void FillTool::drawIcon(QPainter &p)
{
    // A bucket tipping paint.
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(QColor(200, 200, 200));
    p.drawPolygon(QPolygonF({QPointF(4, 9), QPointF(14, 3), QPointF(20, 13), QPointF(10, 19)}));
    p.setBrush(QColor(50, 90, 200));
    p.drawEllipse(QRectF(16, 15, 5, 6));
}

} // namespace mobrex
