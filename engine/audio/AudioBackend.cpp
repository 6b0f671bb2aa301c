#include "engine/audio/AudioBackend.h"

#include "engine/core/Time.h"

namespace Engine {
namespace {
AudioBackend* gBackend = nullptr;
}

std::uint32_t RecordingAudioBackend::Play(const std::string& clip, float volume) {
    _plays.push_back({clip, volume, Time::FrameCount()});
    return _nextVoice++;
}

void RecordingAudioBackend::Stop(std::uint32_t) {}

RecordingAudioBackend& Audio::Recording() {
    static RecordingAudioBackend recording;
    return recording;
}

AudioBackend& Audio::Backend() { return gBackend ? *gBackend : Recording(); }

void Audio::SetBackend(AudioBackend* backend) { gBackend = backend; }

}  // namespace Engine
