#pragma once

#include <QImage>

#include <cstdint>

namespace mobrex {

// The three drawing operations of the self-drawing widgets, painted straight
// into a QImage with a 1-pixel pen and no antialiasing. Coordinates are
// floats and are rounded to the nearest pixel (ties to even); whatever falls
// outside the image is clipped. Colours are packed RGB values.
//
// Coordinates are logical pixels. On an image whose device pixel ratio is
// not 1 (a screen at 125 %, 150 %, 200 % ...) the same geometry is drawn at
// the image's resolution instead of being stretched: a logical pixel p
// covers the device pixels from round(p * ratio) to round((p + 1) * ratio),
// so boxes meet edge to edge; a line is ratio device pixels wide (at least
// one), and a circle is a ring of that width at the scaled radius. At ratio
// 1 every operation draws exactly the pixels it always has.
//
// A picture made of equal cells (the grid) names their size: each cell then
// takes the same whole number of device pixels, round(cell * ratio), and a
// point within a cell lands on round(offset * ratio) from the cell's
// corner. Rounded once per cell rather than per edge, the lines between the
// cells are equally wide everywhere at a fractional ratio (at 125 %, 25
// device pixels a cell, not 4 + 21 beside 3 + 22).
class DrawSurface
{
public:
    // cell: the side of the picture's cells in logical pixels; 0 for a
    // picture without cells.
    explicit DrawSurface(QImage &image, int cell = 0);

    // The device pixels of cell logical pixels at ratio: what a picture of
    // such cells spans per cell.
    static int cellPitch(int cell, qreal ratio);

    // Every pixel from one corner to the other, both corners included, in
    // either order.
    void FillBox(float x1, float y1, float x2, float y2, uint32_t colour);
    // A straight line including both ends.
    void Line(float x1, float y1, float x2, float y2, uint32_t colour);
    // The outline of a circle: its pixels span cx - r .. cx + r.
    void Circle(float cx, float cy, float r, uint32_t colour);
    // Everything within radius r + 1/2 of the centre of pixel (cx, cy): a
    // solid dot as wide as a circle of radius r. Only for scaled images;
    // at ratio 1 the callers keep their own pixel patterns.
    void Disc(float cx, float cy, float r, uint32_t colour);

    qreal ratio() const { return m_ratio; }

private:
    // The image's pixel memory, taken once per drawing call.
    struct Pixels
    {
        explicit Pixels(QImage &image);
        QRgb *line(int y) const { return reinterpret_cast<QRgb *>(bits + y * stride); }
        void plot(int x, int y, QRgb pixel);

        uchar *bits;
        qsizetype stride;
        int width;
        int height;
    };

    // The scaled forms: device pixels whose centres lie in [inner, outer)
    // from the device centre of logical pixel (cx, cy).
    void ring(int cx, int cy, double inner, double outer, uint32_t colour);
    // Where a logical position lands in device pixels, and the device
    // pixel where a logical pixel begins.
    double at(double logical) const;
    int device(int logical) const;

    QImage &m_image;
    qreal m_ratio;
    int m_cell;  // 0: no cells
    int m_pitch; // device pixels per cell
};

} // namespace mobrex
