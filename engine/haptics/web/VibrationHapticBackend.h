// VibrationHapticBackend: the presets as navigator.vibrate patterns (web build only). Some phone browsers
// have no vibration at all; there the calls do nothing, silently.
#pragma once

#include "engine/haptics/HapticBackend.h"

namespace Engine {

class VibrationHapticBackend final : public HapticBackend {
  public:
    void Play(HapticPreset preset) override;
};

}  // namespace Engine
