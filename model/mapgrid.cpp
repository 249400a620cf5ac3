#include "mapgrid.h"

#include "mapfile.h"
#include "numbers.h"

#include <algorithm>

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

MapGrid MapGrid::fromMap(const MapFile &map)
{
    MapGrid grid;
    MapLayout::forEachCell([&](int x, int y) { grid.m_cells[x][y] = map.cells[x][y]; });
    Flags flags{};
    for (int j = 0; j < map.flagCount && j < FlagCount; ++j)
        flags[j] = Flag{float(map.flags[j].x), float(map.flags[j].y)};
    grid.setFlags(flags);
    return grid;
}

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
    return leadingFlags();
}

int16_t MapGrid::leadingFlags() const
{
    int16_t count = 0;
    while (count < FlagCount && !m_flags[count].isEmpty())
        ++count;
    return count;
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

void MapGrid::setFlags(const Flags &flags)
{
    for (int16_t j = 0; j < FlagCount; ++j) {
        int16_t nr = j;
        SetFlagX(nr, static_cast<int16_t>(flags[j].x));
        SetFlagY(nr, static_cast<int16_t>(flags[j].y));
    }
}

void MapGrid::Clear()
{
    m_flagNr = 0;
    m_cells = {};
    m_flags = {};
}

// Moves the flags to the front in their order and the empty entries behind
// them, in one pass: the outcome of bubbling every empty entry to the end
// (64 full passes, swapping whenever the earlier entry is empty) at a
// fraction of the cost, since this runs on every mouse event. The current
// number follows its flag as it does under the bubble: a number c in 0..63
// becomes the count of flags before entry c, so it keeps naming the same
// flag, or the next one when entry c was empty; any other number stays.
void MapGrid::sortFlags()
{
    int filled = 0;
    int16_t current = m_flagNr;
    for (int j = 0; j < FlagCount; ++j) {
        if (j == m_flagNr)
            current = static_cast<int16_t>(filled);
        if (!m_flags[j].isEmpty())
            m_flags[filled++] = m_flags[j];
    }
    // Every empty entry holds (0, 0): the setters store whole numbers only,
    // never -0.
    std::fill(m_flags.begin() + filled, m_flags.end(), Flag{});
    m_flagNr = current;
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

namespace {

bool standsOn(const Flag &f, int x, int y)
{
    return f.x == static_cast<float>(x) && f.y == static_cast<float>(y);
}

// QRect::contains, inline: region edits ask it for every cell.
bool inside(const QRect &area, QPoint p)
{
    return p.x() >= area.left() && p.x() <= area.right() && p.y() >= area.top() && p.y() <= area.bottom();
}

} // namespace

MapGrid::RouteEdit MapGrid::insertFlag(int x, int y)
{
    sortFlags();
    const int at = insertPlace();
    const RouteEdit result = insertFlagAt(static_cast<int16_t>(at), x, y);
    // In front of the current flag, which moves up with the rest; a number
    // past the last flag stays past it.
    if (result == RouteEdit::Changed)
        m_flagNr = static_cast<int16_t>(std::min(at + 1, int(MaxFlagNr)));
    return result;
}

int16_t MapGrid::insertPlace() const
{
    return static_cast<int16_t>(std::clamp<int>(m_flagNr, 0, leadingFlags()));
}

MapGrid::RouteEdit MapGrid::insertFlagAt(int16_t nr, int x, int y)
{
    sortFlags();
    const int n = leadingFlags();
    if (MapLimits::isEmptyFlag(x, y))
        return RouteEdit::OnCross;
    if (n == FlagCount)
        return RouteEdit::TableFull;
    if (nr < 0 || nr > n)
        return RouteEdit::NoFlag;
    if ((nr > 0 && standsOn(m_flags[nr - 1], x, y)) || (nr < n && standsOn(m_flags[nr], x, y)))
        return RouteEdit::BesideSame;
    std::copy_backward(m_flags.begin() + nr, m_flags.begin() + n, m_flags.begin() + n + 1);
    m_flags[nr] = Flag{static_cast<float>(x), static_cast<float>(y)};
    // A number past the last flag stays past it.
    if (m_flagNr >= nr && m_flagNr <= n)
        m_flagNr = static_cast<int16_t>(std::min(m_flagNr + 1, int(MaxFlagNr)));
    return RouteEdit::Changed;
}

MapGrid::RouteEdit MapGrid::moveFlag(int16_t nr, int x, int y)
{
    sortFlags();
    const int n = leadingFlags();
    if (nr < 0 || nr >= n)
        return RouteEdit::NoFlag;
    if (MapLimits::isEmptyFlag(x, y))
        return RouteEdit::OnCross;
    if (standsOn(m_flags[nr], x, y))
        return RouteEdit::Unchanged;
    if ((nr > 0 && standsOn(m_flags[nr - 1], x, y)) || (nr + 1 < n && standsOn(m_flags[nr + 1], x, y)))
        return RouteEdit::BesideSame;
    m_flags[nr] = Flag{static_cast<float>(x), static_cast<float>(y)};
    return RouteEdit::Changed;
}

MapGrid::RouteEdit MapGrid::deleteFlagAt(int x, int y)
{
    sortFlags();
    const int16_t nr = m_flagNr >= 0 && m_flagNr < FlagCount && standsOn(m_flags[m_flagNr], x, y) &&
                               !m_flags[m_flagNr].isEmpty()
                           ? m_flagNr
                           : flagToPick(x, y);
    if (nr < 0 || MapLimits::isEmptyFlag(x, y))
        return RouteEdit::NoFlag;
    m_flags[nr] = Flag{};
    sortFlags();
    return RouteEdit::Changed;
}

bool MapGrid::reverseRoute()
{
    sortFlags();
    const int n = leadingFlags();
    const MapGrid before = *this;
    std::reverse(m_flags.begin(), m_flags.begin() + n);
    if (m_flagNr >= 0 && m_flagNr < n)
        m_flagNr = static_cast<int16_t>(n - 1 - m_flagNr);
    return !(*this == before);
}

int16_t MapGrid::flagToPick(int x, int y) const
{
    if (MapLimits::isEmptyFlag(x, y))
        return -1;
    int16_t lowest = -1;
    const bool currentHere = m_flagNr >= 0 && m_flagNr < FlagCount && standsOn(m_flags[m_flagNr], x, y);
    for (int16_t j = 0; j < FlagCount; ++j) {
        if (!standsOn(m_flags[j], x, y))
            continue;
        if (lowest < 0)
            lowest = j;
        if (currentHere && j > m_flagNr)
            return j;
    }
    return lowest;
}

QString MapGrid::whyRefused(RegionEdit edit)
{
    switch (edit) {
    case RegionEdit::Changed:
    case RegionEdit::Unchanged:
        break;
    case RegionEdit::OnCross:
        return QStringLiteral("a flag would land on the cross (0, 0), which deletes it");
    case RegionEdit::OffGrid:
        return QStringLiteral("a flag or a cell not 0 would leave the grid");
    case RegionEdit::BesideSame:
        return QStringLiteral("a flag would share its cell with the one before or after it");
    }
    return {};
}

CellBlock MapGrid::lift(QRect area) const
{
    area = area.intersected(wholeGrid());
    CellBlock block(area.size());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            block.setValue(x - area.left(), y - area.top(), m_cells[x][y]);
    for (int16_t j = 0; j < FlagCount; ++j) {
        const Flag &f = m_flags[j];
        const QPoint cell(static_cast<int>(f.x), static_cast<int>(f.y));
        if (!f.isEmpty() && standsOn(f, cell.x(), cell.y()) && inside(area, cell))
            block.addFlag(j, cell - area.topLeft());
    }
    return block;
}

MapGrid::RegionEdit MapGrid::moveRegion(QRect area, QPoint by)
{
    area = area.intersected(wholeGrid());
    if (area.isEmpty())
        return RegionEdit::Unchanged;
    return putRegion(area, lift(area), area.topLeft() + by);
}

MapGrid::RegionEdit MapGrid::turnRegion(QRect area, CellBlock::Turn turn)
{
    area = area.intersected(wholeGrid());
    if (area.isEmpty())
        return RegionEdit::Unchanged;
    return putRegion(area, lift(area).turned(turn), area.topLeft());
}

// Everything is checked before anything changes, so a refusal leaves the
// map as it was.
MapGrid::RegionEdit MapGrid::putRegion(QRect area, const CellBlock &block, QPoint to)
{
    const QRect grid = wholeGrid();
    for (int y = 0; y < block.height(); ++y)
        for (int x = 0; x < block.width(); ++x)
            if (block.value(x, y) != 0 && !inside(grid, to + QPoint(x, y)))
                return RegionEdit::OffGrid;
    Flags flags = m_flags;
    for (const CellBlock::BlockFlag &f : block.flags()) {
        const QPoint cell = to + f.at;
        if (!inside(grid, cell))
            return RegionEdit::OffGrid;
        if (MapLimits::isCrossCell(cell.x(), cell.y()))
            return RegionEdit::OnCross;
        flags[f.nr] = Flag{static_cast<float>(cell.x()), static_cast<float>(cell.y())};
    }
    // Neighbours in the route that shared a cell already (a map read so)
    // are left alone; a region never makes new such pairs.
    for (int j = 0; j + 1 < FlagCount; ++j)
        if (!flags[j].isEmpty() && flags[j] == flags[j + 1] && !(m_flags[j] == m_flags[j + 1]))
            return RegionEdit::BesideSame;
    Cells cells = m_cells;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            cells[x][y] = 0;
    for (int y = 0; y < block.height(); ++y) {
        for (int x = 0; x < block.width(); ++x) {
            const QPoint cell = to + QPoint(x, y);
            if (inside(grid, cell))
                cells[cell.x()][cell.y()] = block.value(x, y);
        }
    }
    if (cells == m_cells && flags == m_flags)
        return RegionEdit::Unchanged;
    m_cells = cells;
    m_flags = flags;
    return RegionEdit::Changed;
}

bool MapGrid::placeCells(QPoint at, const CellBlock &block)
{
    bool changed = false;
    for (int y = 0; y < block.height(); ++y)
        for (int x = 0; x < block.width(); ++x)
            changed = PaintCell(at.x() + x, at.y() + y, block.value(x, y)) || changed;
    return changed;
}

bool MapGrid::savesSameAs(const MapGrid &other) const
{
    if (m_cells != other.m_cells)
        return false;
    int i = 0;
    int j = 0;
    for (;;) {
        while (i < FlagCount && m_flags[i].isEmpty())
            ++i;
        while (j < FlagCount && other.m_flags[j].isEmpty())
            ++j;
        if (i == FlagCount || j == FlagCount)
            return i == FlagCount && j == FlagCount;
        if (!(m_flags[i] == other.m_flags[j]))
            return false;
        ++i;
        ++j;
    }
}

} // namespace mobrex
