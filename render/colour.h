#pragma once

#include <QColor>

#include <cstdint>

namespace mobrex {

// Colours travel as one packed integer: red + 256 x green + 65536 x blue.
constexpr uint32_t RGB(int r, int g, int b)
{
    return uint32_t(r & 255) | (uint32_t(g & 255) << 8) | (uint32_t(b & 255) << 16);
}

inline QColor ColorFromRgb(uint32_t c)
{
    return QColor(int(c & 255), int((c >> 8) & 255), int((c >> 16) & 255));
}

inline uint32_t RgbFromColor(const QColor &c)
{
    return RGB(c.red(), c.green(), c.blue());
}

} // namespace mobrex
