#include "mapgrid.h"

#include "numbers.h"

namespace mobrex {

namespace {

// Cell coordinates arrive as numbers and are rounded like every other
// conversion. A coordinate off the grid names no cell.
std::optional<int> cellIndex(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    const double r = roundHalfEven(v);
    if (r < 0 || r >= MapGrid::Size)
        return std::nullopt;
    return static_cast<int>(r);
}

} // namespace

int32_t MapGrid::GetTile(double x, double y) const
{
    const auto cx = cellIndex(x);
    const auto cy = cellIndex(y);
    if (!cx || !cy)
        return 0;
    return m_cells[*cx][*cy];
}

void MapGrid::SetTile(double x, double y, int16_t tile)
{
    const auto cx = cellIndex(x);
    const auto cy = cellIndex(y);
    if (cx && cy)
        m_cells[*cx][*cy] = tile;
}

void MapGrid::setflagnr(int16_t nr)
{
    m_flagNr = nr < 0 ? int16_t(0) : nr;
}

int16_t MapGrid::GetNoFlags()
{
    sortFlags();
    for (int16_t i = 0; i < FlagCount; ++i) {
        if (m_flags[i].isEmpty())
            return i;
    }
    return FlagCount;
}

float MapGrid::GetFlagX(int16_t &nr) const
{
    nr = flagIndex(nr);
    return m_flags[nr].x;
}

float MapGrid::GetFlagY(int16_t &nr) const
{
    nr = flagIndex(nr);
    return m_flags[nr].y;
}

void MapGrid::SetFlagX(int16_t &nr, int16_t i)
{
    nr = flagIndex(nr);
    m_flags[nr].x = i;
}

void MapGrid::SetFlagY(int16_t &nr, int16_t i)
{
    nr = flagIndex(nr);
    m_flags[nr].y = i;
}

void MapGrid::Clear()
{
    m_flagNr = 0;
    m_cells = {};
    m_flags = {};
}

// Bubbles every empty entry towards the end: 64 full passes, no early stop.
// The current flag number follows its flag when the empty entry just before
// it moves past it, so it keeps naming the same flag.
void MapGrid::sortFlags()
{
    for (int pass = 0; pass < FlagCount; ++pass) {
        for (int j = 0; j < FlagCount - 1; ++j) {
            if (m_flags[j].isEmpty()) {
                if (m_flagNr == j + 1)
                    m_flagNr = static_cast<int16_t>(j);
                std::swap(m_flags[j], m_flags[j + 1]);
            }
        }
    }
}

bool MapGrid::PaintCell(int x, int y, int32_t value)
{
    if (x < 0 || x >= Size || y < 0 || y >= Size)
        return false;
    const bool changed = m_cells[x][y] != value;
    m_cells[x][y] = value;
    return changed;
}

// Puts the current flag on (x, y) unless the flag before it already stands
// there, so a drag lays one flag per cell entered. A current number outside
// the table (possible only through setflagnr) places nothing.
bool MapGrid::PlaceFlag(int x, int y)
{
    if (m_flagNr < 0 || m_flagNr > MaxFlagNr)
        return false;
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    if (m_flagNr > 0) {
        const Flag &previous = m_flags[m_flagNr - 1];
        if (previous.x == fx && previous.y == fy)
            return false;
    }
    m_flags[m_flagNr] = Flag{fx, fy};
    ++m_flagNr;
    return true;
}

void MapGrid::LimitFlagNr()
{
    if (m_flagNr > MaxFlagNr)
        m_flagNr = MaxFlagNr;
}

} // namespace mobrex
