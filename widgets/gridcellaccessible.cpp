/*
 * Answers a screen reader's questions about one grid cell by reading the grid widget afresh each
 * time through a guarded pointer. Once the widget is destroyed the pointer is null, so the cell
 * reports itself invalid, with empty text and rectangle and no parent or window. Its table is
 * whatever interface Qt gives for the widget.
 */
#include "gridcellaccessible.h"

#include "cellflags.h"
#include "gridpicture.h"
#include "mapedit.h"
#include "maplimits.h"

#include <QStringList>

namespace mobrex {

GridCellAccessible::GridCellAccessible(MapEdit *grid, int x, int y) : m_grid(grid), m_x(x), m_y(y) {}

QString GridCellAccessible::cellName(const MapGrid &grid, int x, int y)
{
    // The words start with the place, column then row: cell (3, 4) begins "3, 4".
    QStringList words{QStringLiteral("%1, %2").arg(x).arg(y)};
    switch (const int32_t value = grid.GetTile(x, y)) {
    case 1: words << QStringLiteral("white"); break;
    case -1: words << QStringLiteral("grey"); break;
    case 0: words << QStringLiteral("empty"); break;
    default: words << QStringLiteral("value %1").arg(value); break;
    }
    const uint64_t flags = flagsOnCell(grid, x, y);
    // Each of the FlagCount bits is tested in turn, so flags are named in their route order: bits
    // 2 and 5 set, with 5 current, give "flag 2, flag 5 current".
    for (int j = 0; j < MapGrid::FlagCount; ++j) {
        if (!(flags & (uint64_t(1) << j)))
            continue;
        words << (j == grid.GetFlagNr() ? QStringLiteral("flag %1 current") : QStringLiteral("flag %1")).arg(j);
    }
    if (MapLimits::isCrossCell(x, y))
        words << QStringLiteral("the cross");
    return words.join(QStringLiteral(", "));
}

bool GridCellAccessible::isValid() const
{
    return !m_grid.isNull();
}

QWindow *GridCellAccessible::window() const
{
    const QAccessibleInterface *table = parent();
    // A cell has no window of its own and borrows the table's.
    return table ? table->window() : nullptr;
}

QAccessibleInterface *GridCellAccessible::parent() const
{
    return m_grid ? QAccessible::queryAccessibleInterface(m_grid.data()) : nullptr;
}

QString GridCellAccessible::text(QAccessible::Text t) const
{
    if (!m_grid || t != QAccessible::Name)
        return {};
    return cellName(m_grid->grid(), m_x, m_y);
}

QRect GridCellAccessible::rect() const
{
    if (!m_grid)
        return {};
    // cellSquare is in the widget's coordinates; only its top-left is moved to screen coordinates,
    // and the size stays as it is.
    const QRect square = GridPicture::cellSquare(m_x, m_y);
    return QRect(m_grid->mapToGlobal(square.topLeft()), square.size());
}

QAccessible::State GridCellAccessible::state() const
{
    QAccessible::State s;
    if (!m_grid) {
        s.invalid = true;
        return s;
    }
    s.focusable = true;
    s.invisible = !m_grid->isVisible();
    // Focused only while the widget itself holds the keyboard focus and its cursor is on this very
    // cell.
    s.focused = m_grid->hasFocus() && m_grid->cellCursor() == QPoint(m_x, m_y);
    return s;
}

void *GridCellAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface *>(this);
    return nullptr;
}

} // namespace mobrex
