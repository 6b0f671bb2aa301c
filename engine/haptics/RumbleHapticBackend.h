// RumbleHapticBackend: plays the haptic presets on a rumble motor (a phone's vibrator, a pad's motors),
// each preset as a short pattern of pulses from a table the game supplies. Pauses between pulses run on
// unscaled frame time, so a pattern keeps its rhythm while the game is paused or slowed down. A new
// preset replaces a pattern still playing: the motor does one thing at a time.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/haptics/HapticBackend.h"

namespace Engine {

struct HapticPulse {
    float Strength = 0.5f;  // 0..1
    int Milliseconds = 20;
    int PauseAfterMs = 0;  // silence before the next pulse of the pattern
};
using HapticPattern = std::vector<HapticPulse>;
/// One pattern per preset, indexed by HapticPreset.
using HapticPatternTable = std::array<HapticPattern, HAPTIC_PRESET_COUNT>;

class RumbleMotor {
  public:
    virtual ~RumbleMotor() = default;
    /// Runs the motor at `strength` for `milliseconds`, replacing whatever it was doing.
    virtual void Rumble(float strength, int milliseconds) = 0;
    virtual void Halt() = 0;
};

class RumbleHapticBackend final : public HapticBackend {
  public:
    RumbleHapticBackend(std::shared_ptr<RumbleMotor> motor, HapticPatternTable patterns);
    ~RumbleHapticBackend() override;
    RumbleHapticBackend(const RumbleHapticBackend&) = delete;
    RumbleHapticBackend& operator=(const RumbleHapticBackend&) = delete;

    /// The first pulse starts at once; later pulses in the update step once the pause is over.
    void Play(HapticPreset preset) override;

  private:
    std::shared_ptr<RumbleMotor> _motor;
    HapticPatternTable _patterns;
    CancellationTokenSource _current;
};

}  // namespace Engine
