#pragma once

#include "focusmark.h"
#include "gridpicture.h"
#include "mapdocument.h"
#include "maptool.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace mobrex {

class PenTool;
class SelectTool;

// The map grid as the user edits it: the document's 16 x 16 cells as
// squares of 20 x 20 pixels, the flags as rings, the deletion cross over
// cell (0, 0). It offers the grid's methods under the same names, each a
// call of the document; those never redraw, so a change made through them
// shows at the next Refresh.
//
// The mouse goes to the active tool (ToolRegistry; the Pen at start-up,
// whose handling MouseAction runs): presses, moves, releases, leaving the
// widget, Escape, which cancels a drag, and the keys typed while the grid
// has the focus. The tool's hint for where the pointer is goes out as
// hintChanged, asked afresh after every event and every change of the
// grid. The tool's preview and, when
// shown or while the tool wants it, the route are drawn over the picture,
// never into it. The tools' edits made through the document are redrawn
// when the document says gridEdited.
//
// The keyboard has a cell cursor of its own: the arrows, Home, End and
// Ctrl+Home, Ctrl+End move it, and the tool keys act at its cell as the
// mouse does there (Space the left button, Shift+Space and Ctrl+Space with
// their modifiers, Delete the right button), through the same press, move
// and release of the tool. A press that begins a drag stays open until
// Space (or Return) releases it, the arrows carrying it; Escape drops it.
// Its frame shows only while the grid has the focus and the focus came by
// the keyboard or one of the cursor's keys was pressed there since the
// last click, as the desktop shows a focus: with the mouse alone (Escape
// and modifiers during a stroke included) the picture is what it was.
class MapEdit : public QWidget, private ToolHost
{
    Q_OBJECT

public:
    static constexpr int Side = GridPicture::Side;
    static constexpr int CellSize = GridPicture::CellSize;

    explicit MapEdit(MapDocument &document, QWidget *parent = nullptr);

    void Refresh();
    int32_t GetTile(double x, double y) const { return grid().GetTile(x, y); }
    void SetTile(double x, double y, int16_t tile) { m_document.setTile(x, y, tile); }
    void setflagnr(int16_t nr) { m_document.setFlagNr(nr); }
    int16_t GetNoFlags() { return m_document.countFlags(); }
    float GetFlagX(int16_t &nr) const { return grid().GetFlagX(nr); }
    float GetFlagY(int16_t &nr) const { return grid().GetFlagY(nr); }
    void SetFlagX(int16_t &nr, int16_t i) { m_document.setFlagX(nr, i); }
    void SetFlagY(int16_t &nr, int16_t i) { m_document.setFlagY(nr, i); }
    int16_t GetFlagNr() const { return grid().GetFlagNr(); }
    void RefreshFlags();
    void Clear();
    // Closes the gaps in the flag table; the document announces the count.
    void sortFlags() { m_document.settleFlags(); }

    // The active tool, by its key in ToolRegistry; an unknown key changes
    // nothing. A drag under way in the old tool is cancelled.
    void setTool(const QString &key);
    QString tool() const { return m_toolKey; }
    // The Select tool picked, with the keyboard focus: the whole grid
    // selected (Ctrl+A), or the clipboard's cells floating (Ctrl+V).
    void selectAll();
    void paste();
    const SelectTool &selectTool() const { return *m_select; }
    // Whether the route is drawn over the grid (always while the active
    // tool shows it).
    void setRouteShown(bool shown);
    bool routeShown() const { return m_routeShown; }
    // The widget as the user sees it: the picture with what is drawn over it.
    QImage shownPicture();

    // The Pen's handling of one press (press = true) or move: button code (1 left, 2 right,
    // 4 middle, summed on a move), shift mask (1 Shift, 2 Ctrl, 4 Alt) and
    // the pointer position.
    void MouseAction(int button, int shift, float px, float py, bool press = true);

    const MapGrid &grid() const { return m_document.grid(); }
    // The keyboard's cell, and whether its frame is drawn now.
    QPoint cellCursor() const { return m_cursor; }
    bool cellCursorShown() const { return m_cursorMark.shownOn(this); }
    // Whether a tool key began a drag that Space is to put down.
    bool keyGestureOpen() const { return m_keyGesture.has_value(); }

    // Off, every redraw of the mouse handling draws the whole grid, as the
    // picture is defined; on (the default), only the cells that changed.
    // Both give the same picture, which a test checks with the two side by
    // side.
    void setPartialRedraw(bool on) { m_partialRedraw = on; }
    const QImage &picture() const { return m_picture; }

signals:
    void Edited();
    // The square of the cell under the pointer after each press and move
    // (lines between cells count to the cell right of or below them), or
    // (-1, -1) when the pointer is off the grid or has left the widget.
    // Sent after the mouse handling, and only when it names another cell.
    void cellHovered(int x, int y);
    // A tool refused an action: why, for the status line.
    void refused(const QString &why);
    // What the active tool says about the place under the pointer; empty
    // when it has nothing to say.
    void hintChanged(const QString &hint);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // The key's move of the cursor, or nothing when it moves nothing.
    std::optional<QPoint> cursorTarget(const QKeyEvent &event) const;
    void moveCellCursor(QPoint cell);
    // The cursor's square repainted, when its frame came or went.
    void updateCursorFrame(bool changed);
    // A tool key at the cursor's cell: true when it was one.
    bool toolKey(const QKeyEvent &event);
    MapTool::Mouse cursorMouse(int button, int shift, bool gestureEdge) const;
    void dropKeyGesture();
    void hoverAt(const QPointF &pos);
    void hover(int x, int y);
    void updateHint();
    // ToolHost
    MapDocument &document() override { return m_document; }
    void redrawChanged() override { refreshChanged(); }
    void edited() override { emit Edited(); }
    void updatePreview() override { update(); }
    void refuse(const QString &why) override { emit refused(why); }

    // What the mouse handling does where the rules redraw the whole grid:
    // the same picture, drawn only where the grid differs from the grid
    // last drawn, and only that part handed on to the screen.
    void refreshChanged();
    const QImage &routeImage();

    MapDocument &m_document;
    QImage m_picture;
    // The grid the picture shows, as drawAll would show it; only while
    // m_drawnValid holds (RefreshFlags over moved flags leaves a picture
    // no grid gives).
    MapGrid m_drawn;
    bool m_drawnValid = false;
    bool m_partialRedraw = true;
    QPoint m_hovered{-1, -1};
    std::optional<QPointF> m_pointer; // over the widget
    QString m_hint;
    QPoint m_cursor{0, 0};
    FocusMark m_cursorMark;
    // The button and modifiers of a tool key's press held open.
    struct KeyGesture
    {
        int button;
        int shift;
    };
    std::optional<KeyGesture> m_keyGesture;
    std::vector<std::unique_ptr<MapTool>> m_tools; // in ToolRegistry's order
    PenTool *m_pen = nullptr;
    SelectTool *m_select = nullptr;
    MapTool *m_active = nullptr;
    QString m_toolKey;
    bool m_routeShown = false;
    // The route drawn over a transparent image, kept while the flags stay
    // as they were: a repaint during a stroke draws it as one image.
    QImage m_route;
    MapGrid::Flags m_routeFlags{};
    bool m_routeValid = false;
};

} // namespace mobrex
