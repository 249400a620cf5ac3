/*
 * Puts DrawSurface's pixel drawing into effect. Coordinates are rounded first. At ratio 1 the code
 * plots single pixels: Bresenham for lines, the midpoint method for circles. At other ratios at()
 * and device() map logical pixels to device pixels, whole cells by m_pitch when a cell size is
 * given, and each device pixel's centre is tested against a distance. Each drawing call takes a
 * Pixels once and writes QRgb values straight into the image's 32-bit memory.
 */
#include "drawsurface.h"

#include "numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace mobrex {

namespace {

// Far outside any picture, and small enough that a line drawn to it ends.
int toPixel(float v)
{
    return nearestPixel(v, 100000.0f);
}

QRgb pixelOf(uint32_t colour)
{
    // Red is in the low byte of the packed colour, blue in the third byte.
    return qRgb(int(colour & 255), int((colour >> 8) & 255), int((colour >> 16) & 255));
}

} // namespace

DrawSurface::DrawSurface(QImage &image, int cell)
    : m_image(image)
    , m_ratio(image.devicePixelRatio())
    , m_cell(cell)
    , m_pitch(cellPitch(cell, m_ratio))
{
    Q_ASSERT(image.depth() == 32);
}

int DrawSurface::cellPitch(int cell, qreal ratio)
{
    // Example: a cell of 20 is 25 device pixels at 1.25 and 30 at 1.5.
    return int(std::nearbyint(cell * ratio));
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
    // Every single-pixel write is clipped here, so callers may plot outside the image.
    if (x >= 0 && y >= 0 && x < width && y < height)
        line(y)[x] = pixel;
}

double DrawSurface::at(double logical) const
{
    if (m_cell <= 0)
        return logical * m_ratio;
    const double cells = std::floor(logical / m_cell);
    // Example: cell 20, ratio 1.25, pitch 25; logical 45 is in cell 2, so 2 * 25 + 5 * 1.25 =
    // 56.25.
    return cells * m_pitch + (logical - cells * m_cell) * m_ratio;
}

int DrawSurface::device(int logical) const
{
    if (m_cell <= 0)
        return int(std::nearbyint(logical * m_ratio));
    // floor keeps negative positions in the right cell: with cell 20 at 1.25, -5 gives cell -1, so
    // -25 + round(18.75) = -6.
    const int cells = int(std::floor(double(logical) / m_cell));
    return cells * m_pitch + int(std::nearbyint((logical - cells * m_cell) * m_ratio));
}

void DrawSurface::FillBox(float x1, float y1, float x2, float y2, uint32_t colour)
{
    int left = toPixel(x1), right = toPixel(x2);
    int top = toPixel(y1), bottom = toPixel(y2);
    // The corners may come in either order.
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (m_ratio != 1) {
        // The device pixels of the logical pixels from left to right.
        right = device(right + 1) - 1;
        bottom = device(bottom + 1) - 1;
        left = device(left);
        top = device(top);
    }
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, m_image.width() - 1);
    bottom = std::min(bottom, m_image.height() - 1);
    // A box wholly outside the image draws nothing.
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
    if (m_ratio != 1) {
        // Every device pixel within half a line width of the segment
        // between the centres of the two end pixels, and the end pixels
        // whole, as at ratio 1 the line includes both.
        const double half = std::max(1.0, m_ratio) / 2;
        // Both ends sit on the device centres of their logical pixels, as the rounded ends do at
        // ratio 1.
        const double ax = at(toPixel(x1) + 0.5), ay = at(toPixel(y1) + 0.5);
        const double bx = at(toPixel(x2) + 0.5), by = at(toPixel(y2) + 0.5);
        const double dx = bx - ax, dy = by - ay;
        const double length2 = dx * dx + dy * dy;
        const QRgb pixel = pixelOf(colour);
        Pixels pixels(m_image);
        const int left = std::max(0, int(std::floor(std::min(ax, bx) - half)));
        const int right = std::min(m_image.width() - 1, int(std::ceil(std::max(ax, bx) + half)));
        const int top = std::max(0, int(std::floor(std::min(ay, by) - half)));
        const int bottom = std::min(m_image.height() - 1, int(std::ceil(std::max(ay, by) + half)));
        for (int py = top; py <= bottom; ++py) {
            for (int px = left; px <= right; ++px) {
                const double cx = px + 0.5, cy = py + 0.5;
                // t is clamped to the segment, so the ends are round, not cut off square; when
                // both ends coincide, the distance is taken to that one point.
                const double t = length2 > 0 ? std::clamp(((cx - ax) * dx + (cy - ay) * dy) / length2, 0.0, 1.0) : 0.0;
                const double ex = cx - (ax + t * dx), ey = cy - (ay + t * dy);
                if (ex * ex + ey * ey <= half * half)
                    pixels.plot(px, py, pixel);
            }
        }
        // The end pixels are filled whole, as the line covers both end pixels at ratio 1.
        FillBox(x1, y1, x1, y1, colour);
        FillBox(x2, y2, x2, y2, colour);
        return;
    }
    // Bresenham, both ends included.
    int x = toPixel(x1), y = toPixel(y1);
    const int xEnd = toPixel(x2), yEnd = toPixel(y2);
    const int dx = std::abs(xEnd - x), sx = x < xEnd ? 1 : -1;
    const int dy = -std::abs(yEnd - y), sy = y < yEnd ? 1 : -1;
    // err tracks dx + dy with dy negative; each step moves x, y or both, towards the end.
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
    if (m_ratio != 1) {
        const double radius = std::abs(toPixel(r));
        // Example: r = 7 at ratio 2 is a ring from 13 to 15 device pixels, the width of one
        // logical pixel.
        ring(toPixel(cx), toPixel(cy), std::max(0.0, radius - 0.5) * m_ratio, (radius + 0.5) * m_ratio, colour);
        return;
    }
    // Midpoint circle: the eight octants of one arc.
    const int x0 = toPixel(cx), y0 = toPixel(cy);
    const int radius = std::abs(toPixel(r));
    const QRgb pixel = pixelOf(colour);
    Pixels pixels(m_image);
    int x = radius, y = 0;
    // The midpoint error starts at 1 - radius; one octant is traced, and each point is mirrored
    // into all eight.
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

void DrawSurface::Disc(float cx, float cy, float r, uint32_t colour)
{
    // An inner radius of -1 turns off the inner test, so the ring is filled to its centre.
    ring(toPixel(cx), toPixel(cy), -1, (std::abs(toPixel(r)) + 0.5) * m_ratio, colour);
}

void DrawSurface::ring(int cx, int cy, double inner, double outer, uint32_t colour)
{
    const double mx = at(cx + 0.5), my = at(cy + 0.5);
    const QRgb pixel = pixelOf(colour);
    Pixels pixels(m_image);
    // One pixel of margin, since int() truncates the centre.
    const int reach = int(std::ceil(outer)) + 1;
    const int left = std::max(0, int(mx) - reach), right = std::min(m_image.width() - 1, int(mx) + reach);
    const int top = std::max(0, int(my) - reach), bottom = std::min(m_image.height() - 1, int(my) + reach);
    for (int py = top; py <= bottom; ++py) {
        for (int px = left; px <= right; ++px) {
            const double dx = px + 0.5 - mx, dy = py + 0.5 - my;
            const double d2 = dx * dx + dy * dy;
            // The outer edge is excluded and the inner edge included, so rings of adjacent radii
            // do not overlap.
            if (d2 < outer * outer && (inner < 0 || d2 >= inner * inner))
                pixels.plot(px, py, pixel);
        }
    }
}

} // namespace mobrex
