// SaturatingMath: counts that stop at the ends of their range instead of wrapping round, and float to
// integer conversions that clamp instead of overflowing (which is undefined behaviour). Stored counts come
// from a file a player can edit, so any value may arrive here.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Engine {

/// a + b, held at INT32_MAX or INT32_MIN when the sum leaves the range.
constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = std::int64_t{a} + std::int64_t{b};
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

/// A whole-numbered value (already rounded as the caller wants) as an int32: clamped into the range, and
/// 0 for NaN, which has no place in it.
inline std::int32_t ClampToInt32(double whole) {
    if (std::isnan(whole)) return 0;
    // Both bounds are exact doubles; INT32_MAX + 1 is the first value that does not fit.
    if (whole >= 2147483648.0) return std::numeric_limits<std::int32_t>::max();
    if (whole <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(whole);
}

}  // namespace Engine
