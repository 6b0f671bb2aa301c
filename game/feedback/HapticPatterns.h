// HapticPatterns: how each of the game's haptic presets feels on a rumble motor. Impacts are single
// pulses graded by strength and length (rigid: hard and brief; soft: weak and long); the notification
// presets are short rhythms, so success, warning and failure can be told apart without looking.
#pragma once

#include "engine/haptics/RumbleHapticBackend.h"

namespace Zorel {

Engine::HapticPatternTable HapticPatterns();

}  // namespace Zorel
