#include "engine/haptics/RumbleHapticBackend.h"

#include <algorithm>

#include "engine/task/Task.h"
#include "engine/task/Waits.h"

namespace Engine {
namespace {

float Clamped(float strength) {
    return std::clamp(strength, 0.0f, 1.0f);
}

// Holds the motor itself, so a pattern still waiting when the backend goes away touches nothing freed;
// the token (not passed to the wait, which would end the routine with an error) stops it there.
Task<> PlayRest(std::shared_ptr<RumbleMotor> motor, HapticPattern pattern, CancellationToken stop) {
    for (std::size_t i = 1; i < pattern.size(); ++i) {
        const auto& before = pattern[i - 1];
        co_await Delay((before.Milliseconds + before.PauseAfterMs) / 1000.0, {}, true);
        if (stop.IsCancellationRequested()) co_return;
        motor->Rumble(Clamped(pattern[i].Strength), pattern[i].Milliseconds);
    }
}

}  // namespace

RumbleHapticBackend::RumbleHapticBackend(std::shared_ptr<RumbleMotor> motor, HapticPatternTable patterns)
    : _motor(std::move(motor)), _patterns(std::move(patterns)) {}

RumbleHapticBackend::~RumbleHapticBackend() {
    _current.Cancel();
    _motor->Halt();
}

void RumbleHapticBackend::Play(HapticPreset preset) {
    auto index = static_cast<std::size_t>(preset);
    if (index >= _patterns.size() || _patterns[index].empty()) return;
    _current.Cancel();
    _current = CancellationTokenSource();
    const auto& pattern = _patterns[index];
    _motor->Rumble(Clamped(pattern[0].Strength), pattern[0].Milliseconds);
    if (pattern.size() > 1) PlayRest(_motor, pattern, _current.Token()).Forget();
}

}  // namespace Engine
