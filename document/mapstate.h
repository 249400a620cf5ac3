#pragma once

#include "mapfile.h"
#include "mapgrid.h"
#include "tileset.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace mobrex {

// Every value of the map being edited, as the editor holds it: the level's
// settings (the same list as a file's), the four tile boxes' texts (the user
// may type anything there; a save reads them as numbers), the tileset entry
// shown, and the grid with its flags and current flag number. An undo step
// restores one of these.
struct MapState : MapSettings
{
    std::array<QString, 4> tileTexts;
    int tilesetEntry = MapDefaults::TilesetEntry;
    MapGrid grid;

    bool operator==(const MapState &) const = default;

    // True when a save of either would write the same bytes: the tileset
    // entry shown, the current flag and the gaps in the flag table aside.
    bool savesSameAs(const MapState &other) const;

    // The state of a new map, with the tile texts of the catalogue's entry 0.
    static MapState defaults(const TilesetCatalogue &tilesets);
    // A map as the editor holds it after opening (see CheckReadMap): the
    // tileset entry is the one that matches its numbers, or entry 0.
    static MapState fromMap(const MapFile &map, const TilesetCatalogue &tilesets);

    // The map a save writes. Counting the flags closes the gaps in the flag
    // table first. Nothing, with the reason in error, when a tile text holds
    // no 16-bit number.
    std::optional<MapFile> toMapFile(QString *error);
    // The record of the map as it stands, the tile numbers aside (left 0):
    // the settings, the cells, and the flags with the table's gaps closed,
    // at least minimumFlags entries of the table.
    MapFile record(int16_t minimumFlags = 0) const;
};

} // namespace mobrex
