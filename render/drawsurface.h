#pragma once

#include <QImage>

#include <cstdint>

namespace mobrex {

// The three drawing operations of the self-drawing widgets, painted straight
// into a QImage with a 1-pixel pen and no antialiasing. Coordinates are
// floats and are rounded to the nearest pixel (ties to even); whatever falls
// outside the image is clipped. Colours are packed RGB values.
class DrawSurface
{
public:
    explicit DrawSurface(QImage &image);

    // Every pixel from one corner to the other, both corners included, in
    // either order.
    void FillBox(float x1, float y1, float x2, float y2, uint32_t colour);
    // A straight line including both ends.
    void Line(float x1, float y1, float x2, float y2, uint32_t colour);
    // The outline of a circle: its pixels span cx - r .. cx + r.
    void Circle(float cx, float cy, float r, uint32_t colour);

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

    QImage &m_image;
};

} // namespace mobrex
