#pragma once

#include "mapgrid.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>

namespace mobrex {

// The map grid as the user edits it: 16 x 16 cells of 20 x 20 pixels,
// the flags as rings, the deletion cross over cell (0, 0). It owns the
// MapGrid and offers its methods under the same names; those never redraw,
// so a change made through them shows at the next Refresh.
//
// Mouse presses and moves run the same handling: the left button paints
// (Shift: -1, Ctrl: a flag), the right button clears. Every press or move
// raises Edited, except a held-button drag beyond the right or lower edge.
class MapEdit : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Side = 320;
    static constexpr int CellSize = 20;

    explicit MapEdit(QWidget *parent = nullptr);

    void Refresh();
    int32_t GetTile(double x, double y) const { return m_grid.GetTile(x, y); }
    void SetTile(double x, double y, int16_t tile) { m_grid.SetTile(x, y, tile); }
    void setflagnr(int16_t nr) { m_grid.setflagnr(nr); }
    int16_t GetNoFlags() { return m_grid.GetNoFlags(); }
    float GetFlagX(int16_t &nr) const { return m_grid.GetFlagX(nr); }
    float GetFlagY(int16_t &nr) const { return m_grid.GetFlagY(nr); }
    void SetFlagX(int16_t &nr, int16_t i) { m_grid.SetFlagX(nr, i); }
    void SetFlagY(int16_t &nr, int16_t i) { m_grid.SetFlagY(nr, i); }
    int16_t GetFlagNr() const { return m_grid.GetFlagNr(); }
    void RefreshFlags();
    void Clear();
    void sortFlags() { m_grid.sortFlags(); }

    // One press or move: button code (1 left, 2 right, 4 middle, summed on a
    // move), shift mask (1 Shift, 2 Ctrl, 4 Alt) and the pointer position.
    void MouseAction(int button, int shift, float px, float py);

    const MapGrid &grid() const { return m_grid; }
    const QImage &picture() const { return m_picture; }
    // The colour a cell value is drawn in; values without a palette entry
    // get FallbackColour.
    static uint32_t CellColour(int32_t value);
    static constexpr uint32_t FallbackColour = 0x804000; // RGB(0, 64, 128): dark blue

signals:
    void Edited();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void mouseEvent(QMouseEvent *event, bool press);

    MapGrid m_grid;
    QImage m_picture;
};

} // namespace mobrex
