// VariableExtensions: the clock texts.
#include "game/extensions/VariableExtensions.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>

namespace Zorel {
namespace {

// At least two digits, the sign in front: -5 is "-05", as the "00" pattern writes it.
std::string TwoDigits(long long value) {
    return fmt::format("{}{:02}", value < 0 ? "-" : "", value < 0 ? -value : value);
}

// floor(x) as an integer; NaN and values beyond 64 bits have no integer, and converting them would be
// undefined: they saturate (NaN to 0).
long long FloorToInteger(double x) {
    if (std::isnan(x)) return 0;
    x = std::floor(x);
    if (x >= 9.2e18) return std::numeric_limits<long long>::max();
    if (x <= -9.2e18) return std::numeric_limits<long long>::min();
    return static_cast<long long>(x);
}

}  // namespace

std::string VariableExtensions::ZoConvertToMinutesAndSeconds(float time) {
    const auto minutes = FloorToInteger(static_cast<double>(time) / 60.0);
    const auto seconds = FloorToInteger(std::fmod(static_cast<double>(time), 60.0));
    return fmt::format("{}:{}", minutes, TwoDigits(seconds));
}

std::string VariableExtensions::ZoConvertToMinutesAndSeconds(std::int32_t time) {
    return fmt::format("{}:{}", time / 60, TwoDigits(time % 60));
}

std::string VariableExtensions::ZoConvertToHoursMinutesAndSeconds(std::int32_t time) {
    return fmt::format("{}:{}:{}", time / 3600, TwoDigits((time % 3600) / 60), TwoDigits(time % 60));
}

}  // namespace Zorel
