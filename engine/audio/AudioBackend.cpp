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

std::uint32_t RecordingAudioBackend::Play(const std::string& clip, float volume) {
    if (_plays.size() == MAX_KEPT) _plays.pop_front();
    _plays.push_back({clip, volume, Time::FrameCount()});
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
