#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cstdint>
#include <cstring>

namespace mobrex {

// Map bytes assembled from the documented layout, independently of the
// writer: little-endian, offsets as literals. Tests use it to hold what the
// writer never makes.
class MapBytes
{
public:
    explicit MapBytes(int size) : data(size, '\0') {}

    MapBytes &i16(int offset, int16_t v)
    {
        qToLittleEndian<qint16>(v, reinterpret_cast<uchar *>(data.data()) + offset);
        return *this;
    }
    MapBytes &f32(int offset, float v)
    {
        quint32 bits;
        std::memcpy(&bits, &v, 4);
        qToLittleEndian<quint32>(bits, reinterpret_cast<uchar *>(data.data()) + offset);
        return *this;
    }
    // Flag j on the centre of cell (x, y).
    MapBytes &flag(int j, double x, double y)
    {
        const int at = j == 0 ? 540 : 556 + 8 * (j - 1);
        return f32(at, float(x * 12.5 + 6.25)).f32(at + 4, float(y * 12.5 + 6.25));
    }
    MapBytes &cell(int x, int y, int16_t v) { return i16(28 + 2 * ((15 - x) * 16 + y), v); }

    QByteArray data;
};

} // namespace mobrex
