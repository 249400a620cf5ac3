#pragma once

#include <QAccessibleWidget>

#include <array>

namespace mobrex {

class MapEdit;

// What a screen reader sees of the grid widget: a table (named "Map grid"
// by the widget) of 16 rows (y) by 16 columns (x) whose cells
// (GridCellAccessible) say their place, value and flags, the cell
// cursor's cell being the focused one.
// Cells are made once each, registered with QAccessible and handed out by
// their ids, so an assistive tool that holds one keeps the same object; a
// row or column out of range is clamped into the grid, never answered
// with null, as some screen readers dereference what a table returns.
//
// MapEdit tells it when its cursor moved (Focus) and when the grid
// changed (a ValueChanged and a NameChanged for the focused cell when its
// words changed), and only while an assistive tool listens
// (AccessibilityWatch).
class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    static constexpr int Size = 16;

    explicit GridAccessible(MapEdit *grid);
    ~GridAccessible() override;

    // Makes Qt ask this class for every grid widget; once per program.
    static void install();

    // Announcements from the widget; each does nothing while no
    // assistive tool listens.
    static void cursorMoved(MapEdit *grid);
    static void gridChanged(MapEdit *grid);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTableInterface
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return Size; }
    int rowCount() const override { return Size; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

private:
    MapEdit *grid() const;
    // The focused cell's words as last announced.
    QString m_focusedName;
    // The cells' ids, made as they are first asked for; 0 for none yet.
    mutable std::array<QAccessible::Id, Size * Size> m_cells{};
};

} // namespace mobrex
