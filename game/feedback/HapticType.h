// The kinds of vibration ZorelHaptic::Vibrate maps to the haptic presets.
#pragma once

#include <cstdint>

namespace Zorel {

enum class HapticType : std::int32_t {
    Default = 0,
    Light = 1,
    Soft = 2,
    Rigid = 3,
    Success = 4,
    Fail = 5,
    MultiFail = 6
};

}  // namespace Zorel
