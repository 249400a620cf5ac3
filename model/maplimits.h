#pragma once

#include <algorithm>
#include <cstdint>

namespace mobrex {

// A closed range of whole numbers, as a control of the window accepts them.
struct Range
{
    int minimum = 0;
    int maximum = 0;

    constexpr bool contains(int v) const { return v >= minimum && v <= maximum; }
    constexpr int clamp(int v) const { return std::clamp(v, minimum, maximum); }
};

// Every value of a race map that the editor holds, with the range that the
// window accepts for it and its value in a new map. The window's controls,
// the map document's rules and the check of a map read from a file all take
// their numbers from here.
namespace MapLimits {
constexpr int GridSize = 16; // cells on each side of the grid
constexpr int FlagCount = 64; // entries of the flag table
constexpr int CellCount = GridSize * GridSize;
// A cell named by one number, x * 16 + y, and back.
constexpr int cellIndex(int x, int y) { return x * GridSize + y; }
constexpr int cellX(int index) { return index / GridSize; }
constexpr int cellY(int index) { return index % GridSize; }
constexpr Range RaceHeight{0, 1000}; // stored doubled: the window shows half
constexpr int MatrixHeightMaximum = 1000;
// The extra height keeps race height plus extra at 1 or more.
constexpr Range MatrixHeightExtra(int raceHeight) { return {1 - raceHeight, MatrixHeightMaximum}; }
constexpr Range GroundType{0, 3};
// The ground types by index, as the window lists them.
constexpr const char *GroundTypeNames[] = {"Normal Ground", "Ghost Fall Through Ground", "Fall Through Ground",
                                           "Ghost Ground (No Fall)"};
constexpr Range ColourComponent{0, 255};
constexpr Range ViewDistance{10, 144};
constexpr Range CarDistance{1, 50};
constexpr Range ScreenSize{100, 200};
// The angle's bar reaches 360, which wraps to 0 at once.
constexpr Range AngleBar{0, 360};
constexpr int AngleTurn = 360;
constexpr Range Angle{0, AngleTurn - 1};
constexpr Range CellValue{-1, 4}; // values the grid has a colour for
constexpr Range FlagCell{0, GridSize - 1};
constexpr Range CurrentFlag{0, FlagCount - 1};
constexpr int MinimumFlagsToSave = 2;

// The angle a bar value stands for.
constexpr int wrapAngle(int barValue) { return AngleBar.clamp(barValue) % AngleTurn; }

// A flag on cell (0, 0) marks an empty entry of the flag table: putting a
// flag on the cross, which the grid draws there, deletes it.
template <class Coordinate>
constexpr bool isEmptyFlag(Coordinate x, Coordinate y)
{
    return x == 0 && y == 0;
}
// The cell of the cross.
template <class Coordinate>
constexpr bool isCrossCell(Coordinate x, Coordinate y)
{
    return isEmptyFlag(x, y);
}
} // namespace MapLimits

// The values of a new map.
namespace MapDefaults {
constexpr int RaceHeight = 1;
constexpr int MatrixHeightExtra = 0;
constexpr int GroundType = 0;
constexpr int ViewDistance = 30;
constexpr int CarDistance = 8;
constexpr int ScreenSize = 200;
constexpr int Angle = 0;
constexpr int TilesetEntry = 0;
} // namespace MapDefaults

} // namespace mobrex
