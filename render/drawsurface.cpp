#include "drawsurface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace mobrex {

namespace {

// Pixel coordinates far outside any widget are clamped before they reach
// integer arithmetic, so that any float is safe to pass.
int toPixel(float v)
{
    if (std::isnan(v))
        return -100000;
    return int(std::nearbyint(std::clamp(v, -100000.0f, 100000.0f)));
}

QRgb pixelOf(uint32_t colour)
{
    return qRgb(int(colour & 255), int((colour >> 8) & 255), int((colour >> 16) & 255));
}

} // namespace

DrawSurface::DrawSurface(QImage &image)
    : m_image(image)
{
    Q_ASSERT(image.depth() == 32);
}

// Each drawing call takes the pixel memory once: scanLine() would check the
// image for sharing (and detach it) again on every row or pixel.
DrawSurface::Pixels::Pixels(QImage &image)
    : bits(image.bits())
    , stride(image.bytesPerLine())
    , width(image.width())
    , height(image.height())
{
}

void DrawSurface::Pixels::plot(int x, int y, QRgb pixel)
{
    if (x >= 0 && y >= 0 && x < width && y < height)
        line(y)[x] = pixel;
}

void DrawSurface::FillBox(float x1, float y1, float x2, float y2, uint32_t colour)
{
    int left = toPixel(x1), right = toPixel(x2);
    int top = toPixel(y1), bottom = toPixel(y2);
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, m_image.width() - 1);
    bottom = std::min(bottom, m_image.height() - 1);
    if (left > right || top > bottom)
        return;
    const QRgb pixel = pixelOf(colour);
    Pixels pixels(m_image);
    for (int y = top; y <= bottom; ++y) {
        QRgb *line = pixels.line(y);
        std::fill(line + left, line + right + 1, pixel);
    }
}

void DrawSurface::Line(float x1, float y1, float x2, float y2, uint32_t colour)
{
    // Bresenham, both ends included.
    int x = toPixel(x1), y = toPixel(y1);
    const int xEnd = toPixel(x2), yEnd = toPixel(y2);
    const int dx = std::abs(xEnd - x), sx = x < xEnd ? 1 : -1;
    const int dy = -std::abs(yEnd - y), sy = y < yEnd ? 1 : -1;
    int err = dx + dy;
    const QRgb pixel = pixelOf(colour);
    Pixels pixels(m_image);
    for (;;) {
        pixels.plot(x, y, pixel);
        if (x == xEnd && y == yEnd)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void DrawSurface::Circle(float cx, float cy, float r, uint32_t colour)
{
    // Midpoint circle: the eight octants of one arc.
    const int x0 = toPixel(cx), y0 = toPixel(cy);
    const int radius = std::abs(toPixel(r));
    const QRgb pixel = pixelOf(colour);
    Pixels pixels(m_image);
    int x = radius, y = 0;
    int err = 1 - radius;
    while (x >= y) {
        pixels.plot(x0 + x, y0 + y, pixel);
        pixels.plot(x0 + y, y0 + x, pixel);
        pixels.plot(x0 - y, y0 + x, pixel);
        pixels.plot(x0 - x, y0 + y, pixel);
        pixels.plot(x0 - x, y0 - y, pixel);
        pixels.plot(x0 - y, y0 - x, pixel);
        pixels.plot(x0 + y, y0 - x, pixel);
        pixels.plot(x0 + x, y0 - y, pixel);
        ++y;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            --x;
            err += 2 * (y - x) + 1;
        }
    }
}

} // namespace mobrex
