#include "engine/haptics/web/VibrationMotor.h"

#include <emscripten/emscripten.h>

namespace Engine {
namespace {

// A browser may refuse (no user gesture yet, a permissions policy) by returning false or throwing: the
// pulse is then simply not felt.
// clang-format off
// clang-format off
EM_JS(int, zorel_vibration_available, (), {
    return typeof navigator.vibrate === "function" ? 1 : 0;
});
// clang-format on
// clang-format off
EM_JS(void, zorel_vibrate, (int milliseconds), {
    try {
        navigator.vibrate(milliseconds);
    } catch (e) {
    }
});
// clang-format on
// clang-format on

}  // namespace

bool VibrationMotor::Available() {
    return zorel_vibration_available() != 0;
}

void VibrationMotor::Rumble(float strength, int milliseconds) {
    if (strength <= 0.0f || milliseconds <= 0) {
        Halt();
        return;
    }
    zorel_vibrate(milliseconds);
}

void VibrationMotor::Halt() {
    zorel_vibrate(0);
}

}  // namespace Engine
