#pragma once

#include "toolhost.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QKeyEvent;
class QPainter;

namespace mobrex {

// One way of editing the grid: the grid widget hands the active tool its
// mouse presses, moves and releases, leaving the widget, Escape and the
// keys typed while the grid has the focus, draws the tool's preview over
// the grid's picture (never into it) and shows its hint. A tool reaches the
// map only through the document. A new tool is a subclass and one line in
// ToolRegistry.
class MapTool
{
public:
    // One mouse event as the grid's handling codes it: button code (1 left,
    // 2 right, 4 middle; a move sums the buttons held, a press and a release
    // name their button), shift mask (1 Shift, 2 Ctrl, 4 Alt), the position
    // in the widget's pixels, and whether it is the first press or the last
    // release of a gesture.
    struct Mouse
    {
        int button = 0;
        int shift = 0;
        QPointF pos;
        bool gestureEdge = false;
    };

    explicit MapTool(ToolHost &host) : m_host(host) {}
    virtual ~MapTool() = default;

    virtual void press(const Mouse &) {}
    virtual void move(const Mouse &) {}
    virtual void release(const Mouse &) {}
    virtual void leave() {}
    // Escape: cancels a drag under way, the map left as before it. False
    // when there was none.
    virtual bool cancel() { return false; }
    // A key typed while the grid has the focus (never while a typing box
    // has it): true when the tool took it.
    virtual bool key(QKeyEvent &) { return false; }
    // What the pointer at pos (nothing: not over the grid widget) would do
    // there, for the status line; empty when there is nothing to say.
    virtual QString hint(std::optional<QPointF> pos) const
    {
        Q_UNUSED(pos);
        return {};
    }
    // Drawn over the grid's picture, in the widget's pixels.
    virtual void paintPreview(QPainter &) const {}
    // Whether the route is drawn while the tool is active.
    virtual bool showsRoute() const { return false; }
    // Whether the last press began a drag that moves carry and a release
    // ends (a shape's first corner, a picked-up flag). The keyboard holds
    // such a press open until Space puts it down, and releases every other
    // one at once: a key is a click.
    virtual bool carries() const { return false; }

    // Where a position falls for the mouse, the position rounded to a pixel
    // (nearest, ties to even): inside a cell's box; on the lines between
    // cells, on the grid's outer edge or left of or above it; or inside a
    // box beyond the right or lower edge (where a held button's drag goes).
    struct Hit
    {
        enum Kind { Cell, Off, Beyond } kind = Off;
        QPoint cell; // for Cell and Beyond
    };
    static Hit hitAt(QPointF pos);
    // The cell under a position, where the mouse acts on cells: inside a
    // cell's box, not on the lines between cells nor off the grid.
    static std::optional<QPoint> cellAt(QPointF pos);
    // The cell whose square holds a position, lines between cells counted
    // to the cell right of or below them; nothing off the grid.
    static std::optional<QPoint> cellUnder(QPointF pos);
    // The same without the grid's bounds: where a drag that leaves the grid
    // points to.
    static QPoint cellTowards(QPointF pos);
    // The value that a button and modifiers paint, as the Pen paints:
    // left 1, Shift with left -1, right 0; nothing for anything else.
    static std::optional<int32_t> paintValue(int button, int shift);
    // The cell and value of a press that paints: the first button of a
    // gesture, on a cell, with a combination that paints.
    struct Paint
    {
        QPoint cell;
        int32_t value;
    };
    static std::optional<Paint> paintPress(const Mouse &mouse);
    // Draws a frame around each cell over the grid, legible on every
    // colour of the palette; filled in the colour of value when given.
    static void markCells(QPainter &painter, const std::vector<QPoint> &cells,
                          std::optional<int32_t> value = std::nullopt);
    // A frame around a rectangle of cells, legible on every colour.
    static void frameCells(QPainter &painter, QRect cells);
    // The box of a cell, where its colour shows, in the widget's pixels.
    static QRect cellBox(QPoint cell);

protected:
    ToolHost &m_host;
};

} // namespace mobrex
