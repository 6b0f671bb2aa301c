// VariableExtensions: durations in seconds as clock texts, "m:ss" and "h:mm:ss" (hours are not wrapped at
// 24). Seconds and minutes below ten get a leading zero; a negative part keeps its sign ("0:-05").
#pragma once

#include <cstdint>
#include <string>

namespace Zorel {

class VariableExtensions {
  public:
    /// Minutes = floor(time / 60), seconds = floor of the floating remainder of time / 60.
    static std::string ZoConvertToMinutesAndSeconds(float time);
    /// Integer division and remainder.
    static std::string ZoConvertToMinutesAndSeconds(std::int32_t time);
    static std::string ZoConvertToHoursMinutesAndSeconds(std::int32_t time);
};

}  // namespace Zorel
