// VibrationMotor: the phone's vibrator through navigator.vibrate, as a RumbleMotor (web build only). The
// page can switch it on and off but not set its strength, so every pulse runs at full strength for its
// length. Some phone browsers have no vibration at all: Available() says so, and the host then installs
// no haptics, so the calls do nothing, silently.
#pragma once

#include "engine/haptics/RumbleHapticBackend.h"

namespace Engine {

class VibrationMotor final : public RumbleMotor {
  public:
    static bool Available();
    void Rumble(float strength, int milliseconds) override;
    void Halt() override;
};

}  // namespace Engine
