#pragma once

#include "mapsettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

class QIODevice;

namespace mobrex {

// Every value of one race map file, as read or to be written: the settings
// with the tile numbers, the cells and the flag table. The map document
// makes its state from one when it opens a file and makes one when it
// saves (MapState::fromMap, MapState::toMapFile).
struct MapFile : MapSettings
{
    struct FlagCell
    {
        int16_t x = 0;
        int16_t y = 0;
        bool isEmpty() const { return MapLimits::isEmptyFlag(x, y); }
        bool operator==(const FlagCell &) const = default;
    };

    std::array<int16_t, 4> tiles{};
    std::array<std::array<int16_t, MapLimits::GridSize>, MapLimits::GridSize> cells{}; // [x][y]
    int16_t flagCount = 0;                                   // 1..64 in a file read
    std::array<FlagCell, MapLimits::FlagCount> flags{};      // the first flagCount count

    bool operator==(const MapFile &) const = default;
};

// What a read gives back: a complete map, or an error text that names the
// file and says what is wrong. Never half a map.
struct MapFileResult
{
    std::optional<MapFile> map;
    QString errorString;

    explicit operator bool() const { return map.has_value(); }
};

// The byte layout of a race map file: little-endian, no header, no gaps.
namespace MapLayout {
constexpr int RaceHeight = 0;        // float
constexpr int MatrixHeightExtra = 4; // int16
constexpr int GroundType = 6;        // int16
constexpr int BackgroundColor = 8;   // 3 x int16: red, green, blue
constexpr int ViewDistance = 14;     // int16
constexpr int CarDistance = 16;      // float
constexpr int Tiles = 20;            // 4 x int16
constexpr int Cells = 28;            // 256 x int16, column x = 15 first
constexpr int Flag0X = 540;          // float, transformed
constexpr int Flag0Y = 544;          // float, transformed
constexpr int ScreenSize = 548;      // int16
constexpr int Angle = 550;           // float
constexpr int FurtherFlags = 554;    // int16: flagCount - 1
constexpr int FlagTable = 556;       // (x, y) floats for flags 1 and on

// How a setting is stored (the storage column of MOBREX_SETTINGS).
enum class Storage { Int16, Float };

constexpr int Int16Size = 2;
constexpr int FloatSize = 4;
constexpr int FlagSize = 2 * FloatSize;
constexpr int MinimumSize = FlagTable;       // a file holding flag 0 alone
constexpr int MaxFlags = MapLimits::FlagCount; // the size of the flag table
constexpr int MaxFurtherFlags = MaxFlags - 1;
// The largest file taken for a race map, by the editor and by mobrex-map
// alike. The bytes after the last flag are ignored, so a map may carry a
// tail; a file of more than a mebibyte is not taken for a map at all.
constexpr qint64 MaxFileSize = qint64(1) << 20;

// Cell (x, y) is stored at this offset: columns from the right, each column
// top to bottom.
constexpr int cellOffset(int x, int y) { return Cells + Int16Size * ((MapLimits::GridSize - 1 - x) * MapLimits::GridSize + y); }
// Flag j >= 1 is stored at this offset.
constexpr int flagOffset(int j) { return FlagTable + FlagSize * (j - 1); }
// The size of a file holding n flags: where flag n would begin.
constexpr int fileSize(int flags) { return flagOffset(flags); }
static_assert(fileSize(1) == MinimumSize);
// Calls cell(x, y) for every cell in the order the file stores them.
template <class Cell>
void forEachCell(Cell cell)
{
    for (int x = MapLimits::GridSize - 1; x >= 0; --x) {
        for (int y = 0; y < MapLimits::GridSize; ++y)
            cell(x, y);
    }
}
} // namespace MapLayout

// A flag's cell coordinate is stored as the centre of the cell on a scale of
// 12.5 per cell, formed in double precision and narrowed to float.
float EncodeFlagCoordinate(int16_t c);
// The inverse: nothing when the stored value is not finite or does not lead
// back to a 16-bit integer.
std::optional<int16_t> DecodeFlagCoordinate(float v);

// Reading and writing. The byte forms serve tests and the fuzzers; the file
// forms are what the editor calls. fileName is used in error texts.
MapFileResult ReadMapFile(const QByteArray &bytes, const QString &fileName);
// The same from any open, readable device, read from where it stands; no
// more than the largest map is taken from it.
MapFileResult ReadMapFile(QIODevice &device, const QString &fileName);
// Opens only a regular file (or a link to one); a named pipe, a device or
// a socket is refused without waiting on it, and so is a file larger than
// MapLayout::MaxFileSize.
MapFileResult LoadMapFile(const QString &fileName);
// Why a file of size bytes is no race map, for every reader of maps.
QString TooLargeText(qint64 size);
QByteArray EncodeMapFile(const MapFile &map);
// Writes through a temporary file, so a failed save leaves the old file
// whole. Where the folder takes no new file, a file the user may write is
// written in place instead, which cannot be atomic: its old bytes are
// written back when the new ones fail, and the error says when even that
// failed. Returns an empty text on success, else the error naming the file
// and the reason. Refuses a map of fewer than two flags.
QString SaveMapFile(const QString &fileName, const MapFile &map);
// The writing under SaveMapFile, for any file the programs write: through a
// temporary file put in place only when every byte reached the disk; in
// place, keeping the old bytes to write back, where the folder takes no new
// file. Empty on success, else the error naming the file.
QString SaveFileBytes(const QString &fileName, const QByteArray &bytes);
// The largest old file that a save in place keeps in memory to write back;
// a larger one is refused and left as it is. Far above any file of these
// programs (a map, its JSON, its picture).
constexpr qint64 MaxInPlaceSize = qint64(16) << 20;

// The level number in a map's file name (Race12.Map holds level 12), or none.
std::optional<qint64> LevelFromFileName(const QString &fileName);

} // namespace mobrex
