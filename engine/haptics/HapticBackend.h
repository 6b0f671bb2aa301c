// HapticBackend: the vibration motor behind the game's haptic calls, as nine named presets. A device
// build drives its motor; headless, RecordingHapticBackend keeps what was played (and logs nothing
// unless asked to, so test and tool output stays the game's own).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/RecentRing.h"

namespace Engine {

enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact
};
inline constexpr std::size_t HAPTIC_PRESET_COUNT = 9;

std::string_view ToString(HapticPreset preset);

class HapticBackend {
  public:
    virtual ~HapticBackend() = default;
    virtual void Play(HapticPreset preset) = 0;
};

class RecordingHapticBackend final : public HapticBackend {
  public:
    struct Played {
        HapticPreset Preset;
        double UnscaledTime;  // seconds since start, real time
        std::int64_t Frame;
    };

    void Play(HapticPreset preset) override;

    /// The latest plays, oldest first: the headless fallback of every run keeps a bounded history, so a
    /// long session does not grow without end.
    static constexpr std::size_t MAX_KEPT = 1024;
    const RecentRing<Played>& Plays() const { return _plays; }
    void Clear() { _plays.clear(); }
    /// Also write "haptic: PRESET" to the log, for watching a headless run.
    void SetLogging(bool log) { _log = log; }

  private:
    RecentRing<Played> _plays{MAX_KEPT};
    bool _log = false;
};

/// The current world's motor; its own RecordingHapticBackend until the host installs another.
class Haptics {
  public:
    static HapticBackend& Backend();
    /// The world owns `backend` from now on (nullptr goes back to the recording one).
    static void SetBackend(std::unique_ptr<HapticBackend> backend);
    static RecordingHapticBackend& Recording();
};

}  // namespace Engine
