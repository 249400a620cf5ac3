#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

class QIODevice;

namespace mobrex {

// The four tile numbers of one tileset: two for the ground, two for the path.
using TilesetRecord = std::array<int16_t, 4>;
// 64 records; those beyond the last one read stay 0.
using TilesetTable = std::array<TilesetRecord, 64>;

// The tileset catalogue read from "tilelist.txt": entry e of names stands for
// record e of table.
struct TilesetCatalogue
{
    static constexpr int MaxRecords = 64;
    // No list of 64 records of a name and four numbers comes near this; a
    // larger file is no tileset list.
    static constexpr qint64 MaxFileSize = 64 * 1024;

    TilesetTable table{};
    QStringList names;

    int count() const { return int(names.size()); }
    // Whether entry is one the window lists; an empty catalogue lists
    // entry 0 alone (its boxes filled by hand).
    bool hasEntry(int entry) const { return entry >= 0 && entry < std::max(1, count()); }
};

// What reading the list gives: the records read completely before any fault,
// and a warning naming the file and the line when something was wrong
// (empty when the whole file was read).
struct TilesetReadResult
{
    TilesetCatalogue catalogue;
    QString warning;
};

// Reads the items of a tileset list: a name, then four numbers, per record;
// commas and line ends both separate items. fileName is used in warnings.
TilesetReadResult ReadTilesets(const QByteArray &bytes, const QString &fileName);
// The same from any open, readable device, read to its end; a device that
// cannot be read gives no records and a warning.
TilesetReadResult ReadTilesets(QIODevice &device, const QString &fileName);
// The same from a file on disk; a missing or unreadable file, one that is
// no regular file (or a link to one) and one larger than MaxFileSize give
// no records and a warning. Warnings name the file by its absolute path.
TilesetReadResult LoadTilesets(const QString &path);

// What selecting entry e shows: the four boxes' texts, and whether the boxes
// and their label are visible (only for the last entry, whose numbers the
// user types by hand).
struct TilesetSelection
{
    std::array<QString, 4> texts;
    bool boxesVisible = false;
};
TilesetSelection SelectTileset(const TilesetCatalogue &catalogue, int e);

// The text of a tile box as a 16-bit number: a decimal number, rounded to
// the nearest integer with ties to the even one; nothing when the text is no
// number or its value lies outside 16 bits.
std::optional<int16_t> TileNumberFromText(const QString &text);

// The entry whose four numbers equal the boxes' numbers, the last such entry
// when several do; nothing when none does.
std::optional<int> MatchTileset(const TilesetCatalogue &catalogue, const std::array<QString, 4> &boxTexts);

} // namespace mobrex
