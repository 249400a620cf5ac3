#include "routetool.h"

#include "gridpicture.h"
#include "mapdocument.h"

#include <QPainter>

namespace mobrex {

namespace {

QPointF centre(QPoint cell)
{
    return QRectF(GridPicture::cellSquare(cell.x(), cell.y())).center();
}

} // namespace

void RouteTool::press(const Mouse &mouse)
{
    if (!mouse.gestureEdge)
        return;
    const std::optional<QPoint> cell = cellAt(mouse.pos);
    if (!cell)
        return;
    MapDocument &document = m_host.document();
    if (mouse.button == 2) {
        say(int(document.deleteFlagAt(cell->x(), cell->y())), -1);
        return;
    }
    if (mouse.button != 1 || mouse.shift != 0)
        return;
    m_pressed = cell;
    m_target.reset();
    m_flag = document.grid().flagToPick(cell->x(), cell->y());
    if (m_flag >= 0) {
        document.setCurrentFlag(m_flag);
        m_host.updatePreview();
    }
    m_pressedFlags = document.grid().flags();
}

void RouteTool::move(const Mouse &mouse)
{
    if (!m_pressed || m_flag < 0 || dropIfRouteChanged())
        return;
    const std::optional<QPoint> cell = cellAt(mouse.pos);
    if (cell && cell != m_target) {
        m_target = cell == m_pressed ? std::nullopt : cell;
        m_host.updatePreview();
    }
}

void RouteTool::release(const Mouse &mouse)
{
    if (!m_pressed || !mouse.gestureEdge || dropIfRouteChanged())
        return;
    const QPoint pressed = *m_pressed;
    const std::optional<QPoint> target = m_target;
    const int16_t flag = m_flag;
    m_pressed.reset();
    m_target.reset();
    m_host.updatePreview();
    MapDocument &document = m_host.document();
    if (flag < 0)
        say(int(document.insertFlag(pressed.x(), pressed.y())), -1);
    else if (target)
        say(int(document.moveFlag(flag, target->x(), target->y())), flag);
}

bool RouteTool::cancel()
{
    if (!m_pressed)
        return false;
    m_pressed.reset();
    m_target.reset();
    m_host.updatePreview();
    return true;
}

bool RouteTool::routeChanged() const
{
    return m_pressed && m_host.document().grid().flags() != m_pressedFlags;
}

bool RouteTool::dropIfRouteChanged()
{
    if (!routeChanged())
        return false;
    cancel();
    m_host.refuse(QStringLiteral("The route changed during the drag: the drag was dropped"));
    return true;
}

void RouteTool::say(int result, int16_t nr)
{
    using Edit = MapGrid::RouteEdit;
    switch (Edit(result)) {
    case Edit::Changed:
    case Edit::Unchanged:
        return;
    case Edit::OnCross:
        m_host.refuse(QStringLiteral("No flag can stand on cell (0, 0): the cross marks an empty entry"));
        return;
    case Edit::TableFull:
        m_host.refuse(QStringLiteral("The route has 64 flags, as many as a map holds"));
        return;
    case Edit::BesideSame:
        m_host.refuse(QStringLiteral("Flag %1 would stand on the same cell as the flag before or after it").arg(nr));
        return;
    case Edit::NoFlag:
        m_host.refuse(QStringLiteral("No flag stands on this cell"));
        return;
    }
}

void RouteTool::paintPreview(QPainter &painter) const
{
    if (!m_target || m_flag < 0 || routeChanged())
        return;
    // Where the dragged flag would go, joined to its neighbours in the route.
    const MapGrid &grid = m_host.document().grid();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF to = centre(*m_target);
    for (int nr : {m_flag - 1, m_flag + 1}) {
        if (nr < 0 || nr >= MapGrid::FlagCount || grid.flags()[nr].isEmpty())
            continue;
        const Flag &f = grid.flags()[nr];
        const QPointF from = centre(QPoint(int(f.x), int(f.y)));
        painter.setPen(QPen(Qt::black, 3, Qt::DashLine));
        painter.drawLine(from, to);
        painter.setPen(QPen(Qt::yellow, 1, Qt::DashLine));
        painter.drawLine(from, to);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawEllipse(to, 7, 7);
    painter.setPen(QPen(Qt::yellow, 1));
    painter.drawEllipse(to, 7, 7);
    painter.restore();
}

void RouteTool::drawIcon(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.drawPolyline(QPolygonF({QPointF(4, 19), QPointF(9, 6), QPointF(15, 17), QPointF(20, 5)}));
    p.setBrush(QColor(0, 200, 0));
    p.setPen(QPen(QColor(0, 90, 0), 1));
    for (const QPointF c : {QPointF(4, 19), QPointF(9, 6), QPointF(15, 17), QPointF(20, 5)})
        p.drawEllipse(c, 2.5, 2.5);
}

} // namespace mobrex
