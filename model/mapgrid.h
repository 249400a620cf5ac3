#pragma once

#include "cellblock.h"
#include "maplimits.h"

#include <QRect>
#include <QString>

#include <array>
#include <cstdint>

namespace mobrex {

struct MapFile;

// One entry of the flag table. Both fields hold whole cell coordinates;
// (0, 0) marks an empty entry.
struct Flag
{
    float x = 0.0f;
    float y = 0.0f;

    bool isEmpty() const { return MapLimits::isEmptyFlag(x, y); }
    // Whether the grid draws the entry's ring: greater than 0, not different
    // from 0, so that an entry at negative coordinates is not drawn either.
    bool showsRing() const { return x > 0 || y > 0; }
    bool operator==(const Flag &) const = default;
};

// Everything the editor knows of a race map's grid: 16 x 16 cells, the
// ordered table of 64 flags and the current flag number, with the rules by
// which the mouse edits them. Knows no window; the map document holds one
// and makes every change through these operations, and the grid widget
// offers the same names on the document.
//
// Flag numbers are passed by reference where the reduced number (AND 63) is
// written back into the caller's variable: callers rely on that.
class MapGrid
{
public:
    static constexpr int Size = MapLimits::GridSize;
    static constexpr int FlagCount = MapLimits::FlagCount;
    static constexpr int16_t MaxFlagNr = FlagCount - 1;

    using Cells = std::array<std::array<int32_t, Size>, Size>; // [x][y]
    using Flags = std::array<Flag, FlagCount>;

    // The grid of a map as the editor holds it after opening (see
    // CheckReadMap): its cells, and its flags in the order of the file.
    static MapGrid fromMap(const MapFile &map);

    int32_t GetTile(double x, double y) const;
    void SetTile(double x, double y, int16_t tile);
    void setflagnr(int16_t nr);
    // Closes the gaps in the flag table, then counts the flags.
    int16_t GetNoFlags();
    // The flags before the first empty entry: the count of a table without
    // gaps, and the one counting rule that GetNoFlags uses too.
    int16_t leadingFlags() const;
    float GetFlagX(int16_t &nr) const;
    float GetFlagY(int16_t &nr) const;
    void SetFlagX(int16_t &nr, int16_t i);
    void SetFlagY(int16_t &nr, int16_t i);
    int16_t GetFlagNr() const { return m_flagNr; }
    void Clear();
    void sortFlags();
    // Puts a whole flag table in place, entry by entry as SetFlagX and
    // SetFlagY put them: whole cell coordinates.
    void setFlags(const Flags &flags);

    // Edit rules applied by the grid widget's mouse handling.
    bool PaintCell(int x, int y, int32_t value);
    bool PlaceFlag(int x, int y);
    void LimitFlagNr();

    // The flags as a route, edited anywhere in their order. Each operation
    // closes the table's gaps first (sortFlags) and keeps the current number
    // on the flag it named.
    enum class RouteEdit {
        Changed,
        Unchanged,   // nothing to do: the map is as it was
        OnCross,     // refused: no flag stands on cell (0, 0)
        TableFull,   // refused: all 64 entries hold flags
        BesideSame,  // refused: the flag before or after would share the cell
        NoFlag,      // refused: no such flag, or none on the cell
    };
    // A new flag on (x, y) in front of the current flag (after the last one
    // when the current number is past it); the flags from there move up one
    // and the current number with them.
    RouteEdit insertFlag(int x, int y);
    // The number insertFlag gives a new flag: the current number, or one
    // past the last flag when the current number is further on. On a table
    // without gaps.
    int16_t insertPlace() const;
    // Flag nr to cell (x, y).
    RouteEdit moveFlag(int16_t nr, int x, int y);
    // Deletes one flag on (x, y): the current flag if it stands there, else
    // the lowest-numbered one. The current number follows as sortFlags has
    // it (the same flag, or the one after a deleted current flag).
    RouteEdit deleteFlagAt(int x, int y);
    // Reverses the order of the flags; the current flag stays the same flag
    // (a current number past the last flag stays past it). False when that
    // changed nothing.
    bool reverseRoute();
    // The flag a click on (x, y) picks: the next one on that cell after the
    // current flag when the current flag stands there, in turn, else the
    // lowest-numbered one there; -1 when no flag stands there.
    int16_t flagToPick(int x, int y) const;
    // A new flag on (x, y) that takes number nr (0 up to one past the last
    // flag), the flags from there moving up one: between flags nr - 1 and
    // nr. The current number stays on the flag it named. Refused as
    // insertFlag is.
    RouteEdit insertFlagAt(int16_t nr, int x, int y);

    // Regions: rectangles of cells, edited together with the flags that
    // stand on their cells. A flag that stands elsewhere stays where it is,
    // also where a block comes to lie over its cell; the route's order and
    // the current number never change. An area is a rectangle of cells on
    // the grid.
    enum class RegionEdit {
        Changed,
        Unchanged,  // nothing to do: the map is as it was
        OnCross,    // refused: a flag would land on cell (0, 0), which deletes it
        OffGrid,    // refused: a cell other than 0, or a flag, would leave the grid
        BesideSame, // refused: a flag would share its cell with the flag before or after it
    };
    // Why a region edit was refused, in words for the user (the editor's
    // status line, mobrex-map's messages); empty for Changed and Unchanged.
    static QString whyRefused(RegionEdit edit);
    // The cells of area and the flags that stand on them.
    CellBlock lift(QRect area) const;
    // The block of area moved by (dx, dy) cells: the cells it leaves become
    // 0, the cells it comes to replace the values there, and cells of value
    // 0 that would leave the grid are dropped.
    RegionEdit moveRegion(QRect area, QPoint by);
    // The block of area flipped or turned over in place; a rotation keeps
    // the area's top-left cell, so a block that is not square takes other
    // cells, as a move does.
    RegionEdit turnRegion(QRect area, CellBlock::Turn turn);
    // The values of block put down with its top-left cell on at; what falls
    // off the grid is dropped, and no flag moves. True when a cell changed.
    bool placeCells(QPoint at, const CellBlock &block);
    // The whole grid as an area.
    static QRect wholeGrid() { return QRect(0, 0, Size, Size); }

    // Read-only views for drawing and saving.
    const Cells &cells() const { return m_cells; }
    const Flags &flags() const { return m_flags; }

    // The same cells and the same flags in the same order, empty entries
    // left out: what a save of either grid would write.
    bool savesSameAs(const MapGrid &other) const;

    bool operator==(const MapGrid &) const = default;

private:
    // Lifts area's block and puts block (the lifted one, turned) down with
    // its top-left cell on to, checking first.
    RegionEdit putRegion(QRect area, const CellBlock &block, QPoint to);

    Cells m_cells{};
    Flags m_flags{};
    int16_t m_flagNr = 0;
};

} // namespace mobrex
