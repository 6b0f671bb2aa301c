/*
 * Plays haptic presets on the current backend, provided the saved setting allows it. Vibrate picks
 * the preset from a kind and can drop calls that follow each other too closely. Its MultiFail case
 * starts a coroutine that comes back into Vibrate for its single pulses. The named shortcuts
 * neither obey nor update the time limit.
 */
#include "game/feedback/ZorelHaptic.h"

#include "engine/core/Time.h"
#include "engine/haptics/HapticBackend.h"
#include "engine/task/Task.h"
#include "engine/task/Waits.h"
#include "game/save/SaveController.h"

namespace Zorel {
namespace {

using Engine::HapticPreset;

void PlayIfOn(HapticPreset preset) {
    if (SaveController::Haptic()) Engine::Haptics::Backend().Play(preset);
}

Engine::Task<> MultiRoutine(HapticType type, int loops, int loopDelay) {
    // Ends at once when haptics are off. If they are switched off midway, Vibrate's own check
    // silences the remaining pulses while the delays still run out.
    if (!SaveController::Haptic()) co_return;
    for (int i = 0; i < loops; ++i) {
        // The time check must be off here: pulses 25 ms apart would fall inside the 0.05 s limit
        // and be dropped.
        ZorelHaptic::Vibrate(type, false);
        co_await Engine::RealTimeDelay(loopDelay);
    }
}

}  // namespace

void ZorelHaptic::Vibrate(HapticType type, bool checkTimeLimit) {
    // Comes before the time check so that a muted call does not move lastExecutedTime.
    if (!SaveController::Haptic()) return;
    if (checkTimeLimit) {
        auto now = static_cast<float>(Engine::Time::UnscaledTimeSinceStart());
        // A dropped call leaves the stamp alone: after a pass at 2.00 s, a call at 2.04 is dropped
        // and one at 2.06 plays.
        if (now <= *lastExecutedTime + NeededTime) return;
        *lastExecutedTime = now;
    }
    auto& backend = Engine::Haptics::Backend();
    switch (type) {
        case HapticType::Default:
            backend.Play(HapticPreset::Selection);
            break;
        case HapticType::Light:
            backend.Play(HapticPreset::LightImpact);
            break;
        case HapticType::Soft:
            backend.Play(HapticPreset::SoftImpact);
            break;
        case HapticType::Rigid:
            backend.Play(HapticPreset::RigidImpact);
            break;
        case HapticType::Success:
            backend.Play(HapticPreset::Success);
            break;
        case HapticType::Fail:
            backend.Play(HapticPreset::Failure);
            break;
        case HapticType::MultiFail:
            // The pulses are of kind Light; passing MultiFail on would start a new routine from
            // every pulse.
            Multi(HapticType::Light, 3, MultiFailDelay);
            break;
    }
}

void ZorelHaptic::Multi(HapticType hapticType, int loops, int loopDelay) {
    MultiRoutine(hapticType, loops, loopDelay).Forget();
}

void ZorelHaptic::Selection() {
    PlayIfOn(HapticPreset::Selection);
}
void ZorelHaptic::Success() {
    PlayIfOn(HapticPreset::Success);
}
void ZorelHaptic::Warning() {
    PlayIfOn(HapticPreset::Warning);
}
void ZorelHaptic::Failure() {
    PlayIfOn(HapticPreset::Failure);
}
void ZorelHaptic::Light() {
    PlayIfOn(HapticPreset::LightImpact);
}
void ZorelHaptic::Medium() {
    PlayIfOn(HapticPreset::MediumImpact);
}
void ZorelHaptic::Heavy() {
    PlayIfOn(HapticPreset::HeavyImpact);
}
void ZorelHaptic::Rigid() {
    PlayIfOn(HapticPreset::RigidImpact);
}
void ZorelHaptic::Soft() {
    PlayIfOn(HapticPreset::SoftImpact);
}

}  // namespace Zorel
