#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace mobrex {

// A position in pixels as a whole pixel, nearest with ties to even. A
// position beyond limit on either side is taken at the limit and NaN at
// -limit, so that any float is safe in integer arithmetic; each user picks a
// limit far outside anything it draws or hits.
inline int32_t nearestPixel(float v, float limit)
{
    if (std::isnan(v))
        return int32_t(-limit);
    return int32_t(std::nearbyint(std::clamp(v, -limit, limit)));
}

// Rounds to the nearest integer, a tie going to the even one (2.5 -> 2,
// 3.5 -> 4), which is how every float in this program becomes an integer.
inline double roundHalfEven(double v)
{
    return std::nearbyint(v);
}

// The rounded value as a 16-bit integer, or nothing when it is not finite or
// lies outside -32768..32767.
inline std::optional<int16_t> toInt16(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    const double r = roundHalfEven(v);
    if (r < INT16_MIN || r > INT16_MAX)
        return std::nullopt;
    return static_cast<int16_t>(r);
}

// Flag numbers are reduced to the table by AND 63 on the 16-bit value:
// 64 -> 0, 100 -> 36, -1 -> 63.
inline int16_t flagIndex(int16_t nr)
{
    return static_cast<int16_t>(nr & 63);
}

} // namespace mobrex
