#pragma once

#include "cellblock.h"
#include "mapgrid.h"
#include "maptool.h"

#include <optional>

namespace mobrex {

// A rectangle of cells, selected by a drag from one cell to another, and
// edited as a block with the flags that stand on its cells: a drag from
// inside it moves it, the keys flip it (X, Y), rotate it (Z, Shift+Z),
// shift it by a cell (the arrows), copy it, cut it and clear it (Ctrl+C,
// Ctrl+X, Delete: cells only). A paste floats the clipboard's cells over
// the grid until a click or Return puts them down. Each change is one call
// of the document and one undo step; a refusal is said and changes nothing.
// The selection itself is no step and nothing that a save writes: it stays
// where it is across undo and redo. Selecting the whole grid makes the keys
// act on the whole map and every flag.
class SelectTool : public MapTool
{
public:
    static constexpr char Key[] = "select";

    using MapTool::MapTool;

    void press(const Mouse &mouse) override;
    void move(const Mouse &mouse) override;
    void release(const Mouse &mouse) override;
    void leave() override;
    // Drops a drag or a floating block; else clears the selection.
    bool cancel() override;
    bool key(QKeyEvent &event) override;
    bool carries() const override { return m_drag != Drag::None; }
    QString hint(std::optional<QPointF> pos) const override;
    void paintPreview(QPainter &painter) const override;

    // The whole grid (Ctrl+A).
    void selectAll();
    // The clipboard's cells, floating with their top-left cell under the
    // pointer, or where they were copied from when the pointer is off the
    // grid (Ctrl+V). Other clipboard contents are refused.
    void paste();
    std::optional<QRect> selection() const { return m_selection; }
    bool floating() const { return m_floating.has_value(); }

    static void drawIcon(QPainter &painter);

private:
    enum class Drag { None, Selecting, Moving };

    // The rectangle that the selecting drag spans.
    QRect spanned() const;
    void copy();
    void moveBy(QPoint by);
    void turn(CellBlock::Turn turn);
    void clearCells(const QString &text);
    void putDown();
    // The selection after its block went from where it was to the area
    // to: on the grid, and the whole grid while it was the whole grid.
    void follow(QRect to);
    void say(MapGrid::RegionEdit result);
    // The floating block's cells and the rings of its flags, top-left on at,
    // and the rings of the flags that stay where it comes to lie.
    void drawBlock(QPainter &painter, const CellBlock &block, QPoint at) const;

    std::optional<QRect> m_selection;
    Drag m_drag = Drag::None;
    QPoint m_pressCell; // where the drag began
    QPoint m_dragCell;  // where it points now (maybe off the grid when moving)
    bool m_leftPressCell = false;
    std::optional<CellBlock> m_floating; // pasted, not yet put down
    QPoint m_floatAt;
    std::optional<QPoint> m_pointer; // the cell under the pointer
};

} // namespace mobrex
