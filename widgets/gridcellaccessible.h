#pragma once

#include <QAccessibleInterface>
#include <QPointer>

namespace mobrex {

class MapEdit;
class MapGrid;

// One cell of the grid's table for a screen reader (GridAccessible): its
// name says where it is, its value in words and the flags on it, e.g.
// "3, 4, white, flag 2, flag 5 current"; the cursor's cell is focused. It
// holds no copy of the map: every question reads the grid as it is now, and
// a cell whose widget is gone answers as invalid.
class GridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    GridCellAccessible(MapEdit *grid, int x, int y);

    // The words for cell (x, y) of grid: "x, y", the value ("white" 1,
    // "grey" -1, "empty" 0, else "value N"), "flag N" for each flag on it
    // by its number in the route ("current" after the current one), and
    // "the cross" for (0, 0).
    static QString cellName(const MapGrid &grid, int x, int y);

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTableCellInterface
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_x; }
    int rowIndex() const override { return m_y; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    QPointer<MapEdit> m_grid;
    int m_x;
    int m_y;
};

} // namespace mobrex
