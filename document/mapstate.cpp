/*
 * Converts between the editor's MapState and the MapFile record that files hold. fromMap and
 * defaults build a state, and record and toMapFile build a file's values back from one. Tile
 * numbers travel as the boxes' texts, so only toMapFile can fail.
 */
#include "mapstate.h"

namespace mobrex {

bool MapState::savesSameAs(const MapState &o) const
{
    // The tileset entry shown is not compared, so two states that differ only in it count as
    // saving the same bytes.
    return static_cast<const MapSettings &>(*this) == static_cast<const MapSettings &>(o) && tileTexts == o.tileTexts && grid.savesSameAs(o.grid);
}

MapState MapState::defaults(const TilesetCatalogue &tilesets)
{
    MapState state;
    state.tileTexts = SelectTileset(tilesets, MapDefaults::TilesetEntry).texts;
    return state;
}

MapState MapState::fromMap(const MapFile &map, const TilesetCatalogue &tilesets)
{
    MapState state;
    static_cast<MapSettings &>(state) = map;
    for (int k = 0; k < 4; ++k)
        state.tileTexts[k] = QString::number(map.tiles[k]);
    state.tilesetEntry = MatchTileset(tilesets, state.tileTexts).value_or(MapDefaults::TilesetEntry);
    state.grid = MapGrid::fromMap(map);
    return state;
}

MapFile MapState::record(int16_t minimumFlags) const
{
    MapFile map;
    static_cast<MapSettings &>(map) = *this;
    MapLayout::forEachCell([&](int x, int y) { map.cells[x][y] = static_cast<int16_t>(grid.cells()[x][y]); });
    // GetNoFlags closes the table's gaps, so it runs on a copy to keep record const. With
    // minimumFlags 1 and no flags, flagCount is still 1, and the table's first entry is written.
    MapGrid compact = grid;
    map.flagCount = std::max(compact.GetNoFlags(), minimumFlags);
    for (int16_t j = 0; j < map.flagCount; ++j)
        map.flags[j] = {static_cast<int16_t>(compact.flags()[j].x), static_cast<int16_t>(compact.flags()[j].y)};
    return map;
}

std::optional<MapFile> MapState::toMapFile(QString *error)
{
    // Counting closes the gaps of the table the editor holds, as a save
    // always has.
    grid.GetNoFlags();
    MapFile map = record();
    for (int k = 0; k < 4; ++k) {
        // One unreadable box stops the whole save; numbers already put into map are thrown away
        // with it.
        const std::optional<int16_t> n = TileNumberFromText(tileTexts[k]);
        if (!n) {
            if (error)
                *error = QStringLiteral("The tile number \"%1\" is not a number from -32768 to 32767.").arg(tileTexts[k]);
            return std::nullopt;
        }
        map.tiles[k] = *n;
    }
    return map;
}

} // namespace mobrex
