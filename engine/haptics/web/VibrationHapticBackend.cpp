#include "engine/haptics/web/VibrationHapticBackend.h"

#include <emscripten/emscripten.h>

namespace Engine {
namespace {

// Feature-detected on every call: a page may lose the API (a permissions policy), and a browser may throw
// when it has not seen a user gesture yet.
// clang-format off
EM_JS(void, zorel_vibrate, (const int* pattern, int count), {
    if (typeof navigator.vibrate !== "function") return;
    var steps = [];
    for (var i = 0; i < count; ++i) steps.push(HEAP32[(pattern >> 2) + i]);
    try {
        navigator.vibrate(steps.length === 1 ? steps[0] : steps);
    } catch (e) {
    }
});
// clang-format on

struct Pattern {
    int Steps[5];
    int Count;
};

// Milliseconds on, off, on...: impacts are single pulses by weight, notifications short rhythms.
Pattern PatternOf(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return {{8}, 1};
        case HapticPreset::Success:
            return {{20, 60, 30}, 3};
        case HapticPreset::Warning:
            return {{30, 80, 30}, 3};
        case HapticPreset::Failure:
            return {{40, 60, 40, 60, 40}, 5};
        case HapticPreset::LightImpact:
            return {{12}, 1};
        case HapticPreset::MediumImpact:
            return {{25}, 1};
        case HapticPreset::HeavyImpact:
            return {{45}, 1};
        case HapticPreset::RigidImpact:
            return {{15}, 1};
        case HapticPreset::SoftImpact:
            return {{35}, 1};
    }
    return {{20}, 1};
}

}  // namespace

void VibrationHapticBackend::Play(HapticPreset preset) {
    auto pattern = PatternOf(preset);
    zorel_vibrate(pattern.Steps, pattern.Count);
}

}  // namespace Engine
