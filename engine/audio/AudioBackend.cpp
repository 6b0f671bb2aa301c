#include "engine/audio/AudioBackend.h"

#include "engine/core/Runtime.h"
#include "engine/core/RuntimeService.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

// The runtime's focus listener for sound: it holds while the app is away (a hidden page, a window in the
// background), on every front end.
struct AudioOutput final : RuntimeService {
    AudioOutput() { Recording.SetPaused(!Runtime::Current().HasFocus()); }
    void OnFocus(bool hasFocus) override { (Installed ? *Installed : Recording).SetPaused(!hasFocus); }

    RecordingAudioBackend Recording;
    std::unique_ptr<AudioBackend> Installed;
};

AudioOutput& Output() {
    return Runtime::Current().Service<AudioOutput>();
}

}  // namespace

RecordingAudioBackend::RecordingAudioBackend() {
    // Room for a clip's path in every slot, so recording a play in a frame copies into it.
    for (auto& slot : _plays.Slots()) slot.Clip.reserve(CLIP_ROOM);
}

std::uint32_t RecordingAudioBackend::Play(const std::string& clip, float volume) {
    Played& slot = _plays.PushSlot();
    slot.Clip.assign(clip);
    slot.Volume = volume;
    slot.Frame = Time::FrameCount();
    return _nextVoice++;
}

void RecordingAudioBackend::Stop(std::uint32_t) {}

RecordingAudioBackend& Audio::Recording() {
    return Output().Recording;
}

AudioBackend& Audio::Backend() {
    auto& output = Output();
    return output.Installed ? *output.Installed : output.Recording;
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    Output().Installed = std::move(backend);
}

}  // namespace Engine
