// AudioBackend: where audio sources send their sounds. The desktop build plays them through its audio
// device; headless, RecordingAudioBackend keeps a list of what was played, for tests and tools.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RecentRing.h"

namespace Engine {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    /// Starts `clip` (a file below content/, e.g. "sounds/win.wav") from its beginning; returns a voice
    /// id for Stop.
    virtual std::uint32_t Play(const std::string& clip, float volume) = 0;
    virtual void Stop(std::uint32_t voice) = 0;
    /// Holds every sound where it is (the app lost focus, the page was hidden) or lets them go on; a
    /// sound started while paused waits for the resume too. A backend with nothing to hold ignores it.
    virtual void SetPaused(bool /*paused*/) {}
};

class RecordingAudioBackend final : public AudioBackend {
  public:
    struct Played {
        std::string Clip;
        float Volume;
        std::int64_t Frame;  // the frame count at the call
    };

    std::uint32_t Play(const std::string& clip, float volume) override;
    void Stop(std::uint32_t voice) override;
    void SetPaused(bool paused) override { _paused = paused; }

    /// The latest plays, oldest first: the headless fallback of every run keeps a bounded history, so a
    /// long session does not grow without end.
    static constexpr std::size_t MAX_KEPT = 1024;
    static constexpr std::size_t CLIP_ROOM = 47;
    RecordingAudioBackend();
    const RecentRing<Played>& Plays() const { return _plays; }
    bool Paused() const { return _paused; }
    void Clear() { _plays.clear(); }

  private:
    RecentRing<Played> _plays{MAX_KEPT};
    std::uint32_t _nextVoice = 1;
    bool _paused = false;
};

/// The current world's backend. Until the host installs another, sounds go to the world's own
/// RecordingAudioBackend.
class Audio {
  public:
    static AudioBackend& Backend();
    /// The world owns `backend` from now on and keeps it until it ends, after its objects are gone
    /// (nullptr goes back to the recording one).
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    static RecordingAudioBackend& Recording();
};

}  // namespace Engine
