// SdlRumbleMotor: the rumble of an SDL haptic device (on phones SDL presents the vibrator as one).
#pragma once

#include <memory>
#include <string>

#include "engine/haptics/RumbleHapticBackend.h"

namespace Engine {

class SdlRumbleMotor final : public RumbleMotor {
  public:
    /// The first haptic device that can rumble, with its name in `name`; nullptr when there is none.
    static std::shared_ptr<SdlRumbleMotor> OpenFirst(std::string* name = nullptr);
    ~SdlRumbleMotor() override;
    SdlRumbleMotor(const SdlRumbleMotor&) = delete;
    SdlRumbleMotor& operator=(const SdlRumbleMotor&) = delete;

    void Rumble(float strength, int milliseconds) override;
    void Halt() override;

  private:
    explicit SdlRumbleMotor(void* haptic) : _haptic(haptic) {}
    void* _haptic;  // SDL_Haptic, kept opaque so SDL stays out of the engine's headers
};

}  // namespace Engine
