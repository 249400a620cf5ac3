#include "mapstate.h"

namespace mobrex {

bool MapState::savesSameAs(const MapState &o) const
{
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

std::optional<MapFile> MapState::toMapFile(QString *error)
{
    MapFile map;
    static_cast<MapSettings &>(map) = *this;
    for (int k = 0; k < 4; ++k) {
        const std::optional<int16_t> n = TileNumberFromText(tileTexts[k]);
        if (!n) {
            if (error)
                *error = QStringLiteral("The tile number \"%1\" is not a number from -32768 to 32767.").arg(tileTexts[k]);
            return std::nullopt;
        }
        map.tiles[k] = *n;
    }
    MapLayout::forEachCell([&](int x, int y) { map.cells[x][y] = static_cast<int16_t>(grid.cells()[x][y]); });
    map.flagCount = grid.GetNoFlags();
    for (int16_t j = 0; j < map.flagCount; ++j) {
        int16_t nr = j;
        map.flags[j].x = static_cast<int16_t>(grid.GetFlagX(nr));
        map.flags[j].y = static_cast<int16_t>(grid.GetFlagY(nr));
    }
    return map;
}

} // namespace mobrex
