#pragma once

#include "gridpicture.h"
#include "mapdocument.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace mobrex {

// The map grid as the user edits it: the document's 16 x 16 cells as
// squares of 20 x 20 pixels, the flags as rings, the deletion cross over
// cell (0, 0). It offers the grid's methods under the same names, each a
// call of the document; those never redraw, so a change made through them
// shows at the next Refresh.
//
// Mouse presses and moves run the same handling: the left button paints
// (Shift: -1, Ctrl: a flag), the right button clears. Every press or move
// raises Edited, except a held-button drag beyond the right or lower edge.
// A press opens a stroke of the document and the release closes it, so a
// whole stroke is one undo step.
class MapEdit : public QWidget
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

    // One press (press = true) or move: button code (1 left, 2 right,
    // 4 middle, summed on a move), shift mask (1 Shift, 2 Ctrl, 4 Alt) and
    // the pointer position.
    void MouseAction(int button, int shift, float px, float py, bool press = true);

    const MapGrid &grid() const { return m_document.grid(); }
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

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void mouseEvent(QMouseEvent *event, bool press);
    void hover(int x, int y);
    // What the mouse handling does where the rules redraw the whole grid:
    // the same picture, drawn only where the grid differs from the grid
    // last drawn, and only that part handed on to the screen.
    void refreshChanged();

    MapDocument &m_document;
    QImage m_picture;
    // The grid the picture shows, as drawAll would show it; only while
    // m_drawnValid holds (RefreshFlags over moved flags leaves a picture
    // no grid gives).
    MapGrid m_drawn;
    bool m_drawnValid = false;
    bool m_partialRedraw = true;
    // The cell the held left button last acted in, so that a drag deletes
    // one flag per entry into the cross cell, not one per move inside it.
    std::optional<int> m_lastCell;
    QPoint m_hovered{-1, -1};
};

} // namespace mobrex
