#include "engine/haptics/HapticBackend.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {
HapticBackend* gBackend = nullptr;
}

std::string_view ToString(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection: return "selection";
        case HapticPreset::Success: return "success";
        case HapticPreset::Warning: return "warning";
        case HapticPreset::Failure: return "failure";
        case HapticPreset::LightImpact: return "light impact";
        case HapticPreset::MediumImpact: return "medium impact";
        case HapticPreset::HeavyImpact: return "heavy impact";
        case HapticPreset::RigidImpact: return "rigid impact";
        case HapticPreset::SoftImpact: return "soft impact";
    }
    return "unknown";
}

void RecordingHapticBackend::Play(HapticPreset preset) {
    _plays.push_back({preset, Time::UnscaledTimeSinceStart(), Time::FrameCount()});
    if (_log) Log::Info("haptic: " + std::string(ToString(preset)));
}

RecordingHapticBackend& Haptics::Recording() {
    static RecordingHapticBackend recording;
    return recording;
}

HapticBackend& Haptics::Backend() { return gBackend ? *gBackend : Recording(); }

void Haptics::SetBackend(HapticBackend* backend) { gBackend = backend; }

}  // namespace Engine
