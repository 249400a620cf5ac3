#pragma once

#include "maplimits.h"

#include <array>
#include <cstdint>

namespace mobrex {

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
};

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
