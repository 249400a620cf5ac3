/*
 * A left press on the grid records what the route tool will act on: either the flag that
 * `flagToPick` chooses on the cell, or else the line whose middle mark is nearest the pointer. It
 * also records a copy of the flag table. Moves track the target cell, and the release hands the
 * recorded state to exactly one document call: `moveFlag`, `insertFlagAt` or `insertFlag`. A right
 * press calls `deleteFlagAt` at once. Every result passes through `say`, which turns refusals into
 * messages for the host. The copy of the flag table guards `move`, `release` and the preview, so a
 * route that changed since the press drops the drag. `hint` tries a click on a copy of the grid to
 * describe it.
 */
#include "routetool.h"

#include "gridpicture.h"
#include "mapdocument.h"

#include <QLineF>
#include <QPainter>
#include <QStringList>

#include <array>

namespace mobrex {

namespace {

// The middle of a cell's square in the widget's pixels, as a floating point, so the preview's
// lines and ring sit on cell centres.
QPointF centre(QPoint cell)
{
    return QRectF(GridPicture::cellSquare(cell.x(), cell.y())).center();
}

} // namespace

void RouteTool::press(const Mouse &mouse)
{
    // Only the first press of a gesture acts; a second button held during a drag does nothing.
    if (!mouse.gestureEdge)
        return;
    const std::optional<QPoint> cell = cellAt(mouse.pos);
    MapDocument &document = m_host.document();
    // The right button deletes whatever modifiers are held, since the shift test comes after it; a
    // press off every cell does nothing.
    if (mouse.button == 2) {
        if (cell)
            say(int(document.deleteFlagAt(cell->x(), cell->y())), -1);
        return;
    }
    // Any left press with a modifier, and any other button, is ignored.
    if (mouse.button != 1 || mouse.shift != 0)
        return;
    // A flag's cell picks its flag, as it always did; elsewhere a line's
    // middle mark starts an insert between its two flags.
    const int16_t flag = cell ? document.grid().flagToPick(cell->x(), cell->y()) : int16_t(-1);
    // A line's mark is looked for only when the cell gave no flag, so a flag's cell wins over a
    // mark drawn over it.
    const std::optional<RoutePicture::Leg> leg = flag < 0 ? legAt(document.grid(), mouse.pos) : std::nullopt;
    // A press on neither a cell nor a mark starts nothing, and `m_pressed` stays false.
    if (!cell && !leg)
        return;
    m_pressed = true;
    m_pressedCell = cell;
    m_flag = flag;
    m_between = leg ? int16_t(leg->to) : int16_t(-1);
    m_target.reset();
    // The picked flag becomes current at the press, so the ring and the later move act on it.
    if (m_flag >= 0) {
        document.setCurrentFlag(m_flag);
        m_host.updatePreview();
    }
    // The copy is taken after `setCurrentFlag`, so `routeChanged` sees only changes made after the
    // press.
    m_pressedFlags = document.grid().flags();
}

void RouteTool::move(const Mouse &mouse)
{
    // A click on a cell without flags, with neither a flag nor a line, has nothing to drag and
    // keeps no target.
    if (!m_pressed || (m_flag < 0 && m_between < 0) || dropIfRouteChanged())
        return;
    const std::optional<QPoint> cell = cellAt(mouse.pos);
    // On the lines between cells the target stays as it was. For example, a press on (3,4) picking
    // flag 2 that moves to (5,4) targets (5,4); coming back to (3,4) clears the target, so the
    // release moves nothing.
    if (cell && cell != m_target) {
        m_target = cell == m_pressedCell ? std::nullopt : cell;
        m_host.updatePreview();
    }
}

void RouteTool::release(const Mouse &mouse)
{
    if (!m_pressed || !mouse.gestureEdge || dropIfRouteChanged())
        return;
    // These values are copied first because `cancel` below clears `m_pressedCell` and `m_target`.
    const std::optional<QPoint> pressed = m_pressedCell;
    const std::optional<QPoint> target = m_target;
    const int16_t flag = m_flag;
    const int16_t between = m_between;
    // Ends the press state and redraws the preview before the document changes.
    cancel();
    MapDocument &document = m_host.document();
    if (flag >= 0) {
        // With no target, the press only made the flag current.
        if (target)
            say(int(document.moveFlag(flag, target->x(), target->y())), flag);
    } else if (between >= 0 && target) {
        // The new flag takes the number of the flag the line leads to.
        say(int(document.insertFlagAt(between, target->x(), target->y())), between);
    } else if (pressed) {
        // A click, on a line's middle mark too.
        say(int(document.insertFlag(pressed->x(), pressed->y())), -1);
    }
}

bool RouteTool::cancel()
{
    if (!m_pressed)
        return false;
    m_pressed = false;
    m_pressedCell.reset();
    m_target.reset();
    m_host.updatePreview();
    return true;
}

bool RouteTool::routeChanged() const
{
    // Without `m_pressed`, a change made after a drag ended would count too.
    return m_pressed && m_host.document().grid().flags() != m_pressedFlags;
}

// True when the drag was dropped, so callers return at once.
bool RouteTool::dropIfRouteChanged()
{
    if (!routeChanged())
        return false;
    cancel();
    m_host.refuse(QStringLiteral("The route changed during the drag: the drag was dropped"));
    return true;
}

std::optional<RoutePicture::Leg> RouteTool::legAt(const MapGrid &grid, QPointF pos)
{
    // About the arrowhead's own size.
    double nearest = 6;
    // A mark more than 6 pixels away is not found.
    std::optional<RoutePicture::Leg> found;
    for (const RoutePicture::Leg &leg : RoutePicture::legs(grid)) {
        const double distance = QLineF(leg.middle(), pos).length();
        // With `<=`, a later line at exactly the same distance replaces an earlier one, so ties go
        // to the last in the order of `legs`.
        if (distance <= nearest) {
            nearest = distance;
            found = leg;
        }
    }
    return found;
}

QString RouteTool::clickText(const MapGrid &grid, QPoint cell)
{
    using Edit = MapGrid::RouteEdit;
    // The insert is tried on a copy, so the hint never changes the document.
    MapGrid after = grid;
    switch (after.insertFlag(cell.x(), cell.y())) {
    case Edit::Changed:
        break;
    case Edit::OnCross:
        return QStringLiteral("click: no new flag, none stands on the cross");
    case Edit::TableFull:
        return QStringLiteral("click: no new flag, the route has 64 flags");
    // Other results, such as `Unchanged` or `BesideSame`, give an empty text, which `hint`
    // removes.
    default:
        return {};
    }
    // Both values are read from the grid before the insert. With n = 3, at = 3 gives "new flag 3,
    // after the last"; at = 2 gives "new flag 2, between flags 1 and 2".
    const int n = grid.leadingFlags();
    const int at = grid.insertPlace();
    if (n == 0)
        return QStringLiteral("click: new flag 0, the start");
    if (at == 0)
        return QStringLiteral("click: new flag 0, before the start");
    if (at == n)
        return QStringLiteral("click: new flag %1, after the last").arg(n);
    return QStringLiteral("click: new flag %1, between flags %2 and %1").arg(at).arg(at - 1);
}

QString RouteTool::hint(std::optional<QPointF> pos) const
{
    // During a drag the release, not a click, decides.
    if (!pos || m_pressed)
        return {};
    // Over a cell whose flags a click would pick, there is nothing to say.
    const MapGrid &grid = m_host.document().grid();
    const std::optional<QPoint> cell = cellAt(*pos);
    if (cell && grid.flagToPick(cell->x(), cell->y()) >= 0)
        return {};
    QStringList parts;
    if (cell)
        parts << clickText(grid, *cell);
    // A cell and a mark may both lie under the pointer; their texts are joined with "; ".
    if (const std::optional<RoutePicture::Leg> leg = legAt(grid, *pos))
        parts << QStringLiteral("drag: new flag %1, between flags %2 and %1").arg(leg->to).arg(leg->from);
    parts.removeAll(QString());
    return parts.join(QStringLiteral("; "));
}

void RouteTool::say(int result, int16_t nr)
{
    using Edit = MapGrid::RouteEdit;
    // The int from the document's edit calls is read back as a `RouteEdit`; `Changed` and
    // `Unchanged` are silent.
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
        // `nr` is the moved flag or the inserted number; it is -1 for clicks and deletions.
        m_host.refuse(QStringLiteral("Flag %1 would stand on the same cell as the flag before or after it").arg(nr));
        return;
    case Edit::NoFlag:
        m_host.refuse(QStringLiteral("No flag stands on this cell"));
        return;
    }
}

void RouteTool::paintPreview(QPainter &painter) const
{
    // Drawn only while a drag has a target and the route that the press saw is still in place.
    if (!m_target || (m_flag < 0 && m_between < 0) || routeChanged())
        return;
    // Where the dragged or inserted flag would go, joined to its neighbours
    // in the route.
    const MapGrid &grid = m_host.document().grid();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF to = centre(*m_target);
    // A moved flag joins the flags numbered one below and one above it; an insert joins
    // `m_between` - 1 and `m_between`.
    const std::array<int, 2> neighbours = m_flag >= 0 ? std::array{m_flag - 1, m_flag + 1} : std::array{m_between - 1, int(m_between)};
    for (int nr : neighbours) {
        // Numbers outside the table and empty entries draw no line, so the ends of the route get a
        // single line.
        if (nr < 0 || nr >= MapGrid::FlagCount || grid.flags()[nr].isEmpty())
            continue;
        const Flag &f = grid.flags()[nr];
        const QPointF from = centre(QPoint(int(f.x), int(f.y)));
        // Each line is drawn twice, a wide black dash under a thin yellow one.
        painter.setPen(QPen(Qt::black, 3, Qt::DashLine));
        painter.drawLine(from, to);
        painter.setPen(QPen(Qt::yellow, 1, Qt::DashLine));
        painter.drawLine(from, to);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 3));
    // A ring of radius 7 pixels around the target's centre, drawn black then yellow like the
    // lines.
    painter.drawEllipse(to, 7, 7);
    painter.setPen(QPen(Qt::yellow, 1));
    painter.drawEllipse(to, 7, 7);
    painter.restore();
}

void RouteTool::drawIcon(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    // A zigzag of four points, with a green dot on each.
    p.drawPolyline(QPolygonF({QPointF(4, 19), QPointF(9, 6), QPointF(15, 17), QPointF(20, 5)}));
    p.setBrush(QColor(0, 200, 0));
    p.setPen(QPen(QColor(0, 90, 0), 1));
    for (const QPointF c : {QPointF(4, 19), QPointF(9, 6), QPointF(15, 17), QPointF(20, 5)})
        p.drawEllipse(c, 2.5, 2.5);
}

} // namespace mobrex
