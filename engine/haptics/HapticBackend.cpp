/*
 * Keeps a recorder and an optional installed backend as a service of the current Runtime, and
 * chooses between them. Every lookup goes through Runtime::Current, so there must be a current
 * runtime, and changing it changes which motor plays.
 */
#include "engine/haptics/HapticBackend.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeService.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

struct HapticOutput final : RuntimeService {
    RecordingHapticBackend Recording;
    std::unique_ptr<HapticBackend> Installed;
};

HapticOutput& Output() {
    return Runtime::Current().Service<HapticOutput>();
}

}  // namespace

std::string_view ToString(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return "selection";
        case HapticPreset::Success:
            return "success";
        case HapticPreset::Warning:
            return "warning";
        case HapticPreset::Failure:
            return "failure";
        case HapticPreset::LightImpact:
            return "light impact";
        case HapticPreset::MediumImpact:
            return "medium impact";
        case HapticPreset::HeavyImpact:
            return "heavy impact";
        case HapticPreset::RigidImpact:
            return "rigid impact";
        case HapticPreset::SoftImpact:
            return "soft impact";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "unknown";
}

void RecordingHapticBackend::Play(HapticPreset preset) {
    _plays.PushSlot() = {preset, Time::UnscaledTimeSinceStart(), Time::FrameCount()};
    if (_log) Log::Info("haptic: " + std::string(ToString(preset)));
}

RecordingHapticBackend& Haptics::Recording() {
    return Output().Recording;
}

// The reference may be to the installed backend, so it should not be kept across a SetBackend
// call.
HapticBackend& Haptics::Backend() {
    auto& output = Output();
    return output.Installed ? *output.Installed : output.Recording;
}

// Destroys the backend installed before; the recorder and its history stay.
void Haptics::SetBackend(std::unique_ptr<HapticBackend> backend) {
    Output().Installed = std::move(backend);
}

}  // namespace Engine
