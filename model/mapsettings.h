#pragma once

#include "maplimits.h"

#include <array>
#include <iterator>
#include <cstdint>

namespace mobrex {

// The level's settings, listed once: every list of all of them (the file's
// reader and writer, the check, the holding rule, the document, the undo
// steps, the recovery copy, the JSON form) is made from this one, in this
// order, which is the order a map file, its JSON form and the recovery copy
// hold them in: first those before the tile numbers, then those after.
// A new setting goes at the end, with its member in MapSettings below.
//
// X(Id, member, name, jsonKey, fileOffset, storage, held)
//   name      as the user reads it in messages ("race height")
//   jsonKey   its key in the JSON form; "group.key" puts it in an object
//   storage   Float (a whole number stored as a float) or Int16
//   held      the value v as the editor holds it, h being the settings
//             held so far (those listed before it)
#define MOBREX_SETTINGS_BEFORE_TILES(X)                                                                                  \
    X(RaceHeight, raceHeight, "race height", "raceHeight", MapLayout::RaceHeight, Float, MapLimits::RaceHeight.clamp(v)) \
    X(MatrixHeightExtra, matrixHeightExtra, "max matrix height", "matrixHeightExtra", MapLayout::MatrixHeightExtra, Int16, \
      MapLimits::MatrixHeightExtra(h.raceHeight).clamp(v))                                                              \
    X(GroundType, groundType, "ground type", "groundType", MapLayout::GroundType, Int16,                               \
      MapLimits::GroundType.contains(v) ? v : MapDefaults::GroundType)                                                  \
    X(BackgroundRed, backgroundColor[0], "background red", "backgroundColour.red", MapLayout::BackgroundColor, Int16,   \
      v & MapLimits::ColourComponent.maximum)                                                                           \
    X(BackgroundGreen, backgroundColor[1], "background green", "backgroundColour.green", MapLayout::BackgroundColor + 2, \
      Int16, v & MapLimits::ColourComponent.maximum)                                                                    \
    X(BackgroundBlue, backgroundColor[2], "background blue", "backgroundColour.blue", MapLayout::BackgroundColor + 4,    \
      Int16, v & MapLimits::ColourComponent.maximum)                                                                    \
    X(ViewDistance, viewDistance, "view distance", "viewDistance", MapLayout::ViewDistance, Int16,                     \
      MapLimits::ViewDistance.clamp(v))                                                                                 \
    X(CarDistance, carDistance, "car distance", "carDistance", MapLayout::CarDistance, Float, MapLimits::CarDistance.clamp(v))
#define MOBREX_SETTINGS_AFTER_TILES(X)                                                                                   \
    X(ScreenSize, screenSize, "screen size", "screenSize", MapLayout::ScreenSize, Int16, MapLimits::ScreenSize.clamp(v)) \
    X(Angle, angle, "angle", "angle", MapLayout::Angle, Float, MapLimits::wrapAngle(v))
#define MOBREX_SETTINGS(X) MOBREX_SETTINGS_BEFORE_TILES(X) MOBREX_SETTINGS_AFTER_TILES(X)

// The settings by name, in the order of the list.
enum class Setting {
#define MOBREX_SETTING_ID(Id, ...) Id,
    MOBREX_SETTINGS(MOBREX_SETTING_ID)
#undef MOBREX_SETTING_ID
};

constexpr Setting AllSettings[] = {
#define MOBREX_SETTING_ID(Id, ...) Setting::Id,
    MOBREX_SETTINGS(MOBREX_SETTING_ID)
#undef MOBREX_SETTING_ID
};
constexpr int SettingCount = int(std::size(AllSettings));

// The level's settings: every value of a race map besides its tiles, cells
// and flags. The file record and the editor's state both hold them as this
// one list, so a value has one name wherever it goes.
struct MapSettings
{
    int16_t raceHeight = MapDefaults::RaceHeight; // the window shows half of it
    int16_t matrixHeightExtra = MapDefaults::MatrixHeightExtra;
    int16_t groundType = MapDefaults::GroundType;
    std::array<int16_t, 3> backgroundColor{}; // red, green, blue
    int16_t viewDistance = MapDefaults::ViewDistance;
    int16_t carDistance = MapDefaults::CarDistance;
    int16_t screenSize = MapDefaults::ScreenSize;
    int16_t angle = MapDefaults::Angle;

    bool operator==(const MapSettings &) const = default;

    // A setting by its name in the list.
    int16_t &operator[](Setting setting);
    int16_t operator[](Setting setting) const { return const_cast<MapSettings &>(*this)[setting]; }
};

// Every member is in the list: a member added without its line fails here.
static_assert(sizeof(MapSettings) == SettingCount * sizeof(int16_t), "each member of MapSettings needs its line in MOBREX_SETTINGS");

// The name of a setting as the user reads it in messages.
const char *SettingName(Setting setting);

// The settings as the editor holds them: each value brought into the range
// its control accepts (the extra height's bound following the race height
// held), a ground type without a name replaced by the default, the angle
// wrapped, each colour component cut to its low eight bits. The document's
// setters and the check of a map read from a file both hold values through
// this one function.
MapSettings HeldSettings(const MapSettings &settings);

// A number brought into 16 bits, the nearest end for one beyond them.
constexpr int16_t Saturate16(int v)
{
    return static_cast<int16_t>(std::clamp(v, int(INT16_MIN), int(INT16_MAX)));
}

} // namespace mobrex
