#include "mapsettings.h"

namespace mobrex {

MapSettings HeldSettings(const MapSettings &s)
{
    MapSettings held = s;
    held.raceHeight = static_cast<int16_t>(MapLimits::RaceHeight.clamp(s.raceHeight));
    held.matrixHeightExtra = static_cast<int16_t>(MapLimits::MatrixHeightExtra(held.raceHeight).clamp(s.matrixHeightExtra));
    held.groundType = static_cast<int16_t>(MapLimits::GroundType.contains(s.groundType) ? s.groundType : MapDefaults::GroundType);
    for (int c = 0; c < 3; ++c)
        held.backgroundColor[c] = static_cast<int16_t>(s.backgroundColor[c] & MapLimits::ColourComponent.maximum);
    held.viewDistance = static_cast<int16_t>(MapLimits::ViewDistance.clamp(s.viewDistance));
    held.carDistance = static_cast<int16_t>(MapLimits::CarDistance.clamp(s.carDistance));
    held.screenSize = static_cast<int16_t>(MapLimits::ScreenSize.clamp(s.screenSize));
    held.angle = static_cast<int16_t>(MapLimits::wrapAngle(s.angle));
    return held;
}

} // namespace mobrex
