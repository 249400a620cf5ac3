/*
 * Exposes the map grid to assistive tools as a table of Size by Size cells. A factory, registered
 * once by install, makes the table for a MapEdit. Cell interfaces are made on first request and
 * registered with Qt; their ids are kept in m_cells and deleted with the table. The grid calls
 * cursorMoved and gridChanged, which announce a focus move or a new name for the focused cell, but
 * only while a tool listens and the grid has the focus.
 */
#include "gridaccessible.h"

#include "accessibilitywatch.h"
#include "gridcellaccessible.h"
#include "gridpicture.h"
#include "mapedit.h"

#include <algorithm>

namespace mobrex {

namespace {

QAccessibleInterface *makeGridAccessible(const QString &className, QObject *object)
{
    // Matched by class name, as Qt asks its factories. isWidgetType guards the static cast.
    if (className == QLatin1String(MapEdit::staticMetaObject.className()) && object && object->isWidgetType())
        return new GridAccessible(static_cast<MapEdit *>(object));
    return nullptr;
}

// The grid's table while an assistive tool listens and the grid has the
// focus (only then is there a focused cell to speak of), else null.
GridAccessible *listening(MapEdit *grid)
{
    if (!AccessibilityWatch::active() || !grid->hasFocus())
        return nullptr;
    // The interface Qt holds for the grid may come from elsewhere, and the dynamic_cast turns that
    // case into null.
    return dynamic_cast<GridAccessible *>(QAccessible::queryAccessibleInterface(grid));
}

} // namespace

GridAccessible::GridAccessible(MapEdit *grid) : QAccessibleWidget(grid, QAccessible::Table) {}

GridAccessible::~GridAccessible()
{
    // Id zero marks a cell never made, so only registered interfaces are deleted.
    for (QAccessible::Id id : m_cells)
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
}

void GridAccessible::install()
{
    // The static's initialiser runs once, however often install is called.
    static const bool installed = [] {
        QAccessible::installFactory(makeGridAccessible);
        // Watching from now on, so that no later activation is missed.
        AccessibilityWatch::active();
        return true;
    }();
    Q_UNUSED(installed);
}

MapEdit *GridAccessible::grid() const
{
    return static_cast<MapEdit *>(widget());
}

int GridAccessible::childCount() const
{
    return Size * Size;
}

QAccessibleInterface *GridAccessible::cellAt(int row, int column) const
{
    // Out-of-range rows and columns are clamped to the edge, so row -1 gives the first row's cell.
    row = std::clamp(row, 0, Size - 1);
    column = std::clamp(column, 0, Size - 1);
    // m_cells is row-major: with a Size of 4, row 2, column 3 is entry 11.
    QAccessible::Id &id = m_cells[row * Size + column];
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(new GridCellAccessible(grid(), column, row));
    return QAccessible::accessibleInterface(id);
}

QAccessibleInterface *GridAccessible::child(int index) const
{
    index = std::clamp(index, 0, Size * Size - 1);
    // With a Size of 4, index 5 gives row 1, column 1.
    return cellAt(index / Size, index % Size);
}

int GridAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    // The interface's id is looked up among the cells made here. An id not in m_cells gives -1.
    const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface *>(child));
    const auto found = std::find(m_cells.begin(), m_cells.end(), id);
    return found == m_cells.end() ? -1 : int(found - m_cells.begin());
}

QAccessibleInterface *GridAccessible::childAt(int x, int y) const
{
    // x and y are screen coordinates. The point is mapped into the grid and divided by the cell
    // size, with the row taken from y.
    const QPoint at = grid()->mapFromGlobal(QPoint(x, y));
    if (!grid()->rect().contains(at))
        return nullptr;
    return cellAt(at.y() / GridPicture::CellSize, at.x() / GridPicture::CellSize);
}

QAccessibleInterface *GridAccessible::focusChild() const
{
    if (!grid()->hasFocus())
        return nullptr;
    // The cell cursor's y is the row and its x the column.
    return cellAt(grid()->cellCursor().y(), grid()->cellCursor().x());
}

void *GridAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // Advertises the table interface, which this class implements itself.
    if (t == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

QString GridAccessible::columnDescription(int column) const
{
    return QStringLiteral("x %1").arg(std::clamp(column, 0, Size - 1));
}

QString GridAccessible::rowDescription(int row) const
{
    return QStringLiteral("y %1").arg(std::clamp(row, 0, Size - 1));
}

void GridAccessible::cursorMoved(MapEdit *grid)
{
    GridAccessible *table = listening(grid);
    if (!table)
        return;
    QAccessibleInterface *cell = table->focusChild();
    // The focused cell's name is remembered so that gridChanged can tell whether an edit touched
    // it.
    table->m_focusedName = cell->text(QAccessible::Name);
    QAccessibleEvent focus(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void GridAccessible::gridChanged(MapEdit *grid)
{
    GridAccessible *table = listening(grid);
    if (!table)
        return;
    QAccessibleInterface *cell = table->focusChild();
    const QString name = cell->text(QAccessible::Name);
    // An edit that leaves the focused cell's name as it was announces nothing.
    if (name == table->m_focusedName)
        return;
    table->m_focusedName = name;
    // The new name is sent both as a value change and as a name change.
    QAccessibleValueChangeEvent value(cell, name);
    QAccessible::updateAccessibility(&value);
    QAccessibleEvent renamed(cell, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
}

} // namespace mobrex
