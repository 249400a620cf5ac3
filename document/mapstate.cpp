#include "mapstate.h"

namespace mobrex {

bool MapState::savesSameAs(const MapState &o) const
{
    return raceHeight == o.raceHeight && matrixHeightExtra == o.matrixHeightExtra && groundType == o.groundType &&
           backgroundColour == o.backgroundColour && viewDistance == o.viewDistance && carDistance == o.carDistance &&
           tileTexts == o.tileTexts && screenSize == o.screenSize && angle == o.angle && grid.savesSameAs(o.grid);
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
    state.raceHeight = map.raceHeight;
    state.matrixHeightExtra = map.matrixHeightExtra;
    state.groundType = map.groundType;
    state.backgroundColour = map.backgroundColor;
    state.viewDistance = map.viewDistance;
    state.carDistance = map.carDistance;
    for (int k = 0; k < 4; ++k)
        state.tileTexts[k] = QString::number(map.tiles[k]);
    state.tilesetEntry = MatchTileset(tilesets, state.tileTexts).value_or(MapDefaults::TilesetEntry);
    for (int x = 15; x >= 0; --x) {
        for (int y = 0; y < 16; ++y)
            state.grid.SetTile(x, y, map.cells[x][y]);
    }
    for (int16_t j = 0; j < map.flagCount && j < MapGrid::FlagCount; ++j) {
        int16_t nr = j;
        state.grid.SetFlagX(nr, map.flags[j].x);
        state.grid.SetFlagY(nr, map.flags[j].y);
    }
    state.screenSize = map.screenSize;
    state.angle = map.angle;
    return state;
}

std::optional<MapFile> MapState::toMapFile(QString *error)
{
    MapFile map;
    map.raceHeight = raceHeight;
    map.matrixHeightExtra = matrixHeightExtra;
    map.groundType = groundType;
    map.backgroundColor = backgroundColour;
    map.viewDistance = viewDistance;
    map.carDistance = carDistance;
    for (int k = 0; k < 4; ++k) {
        const std::optional<int16_t> n = TileNumberFromText(tileTexts[k]);
        if (!n) {
            if (error)
                *error = QStringLiteral("The tile number \"%1\" is not a number from -32768 to 32767.").arg(tileTexts[k]);
            return std::nullopt;
        }
        map.tiles[k] = *n;
    }
    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 16; ++y)
            map.cells[x][y] = static_cast<int16_t>(grid.GetTile(x, y));
    }
    map.flagCount = grid.GetNoFlags();
    for (int16_t j = 0; j < map.flagCount; ++j) {
        int16_t nr = j;
        map.flags[j].x = static_cast<int16_t>(grid.GetFlagX(nr));
        map.flags[j].y = static_cast<int16_t>(grid.GetFlagY(nr));
    }
    map.screenSize = screenSize;
    map.angle = angle;
    return map;
}

} // namespace mobrex
