// OpenALAudioBackend: plays clips through an OpenAL device. Each clip is decoded once into an OpenAL
// buffer and kept for the backend's life; voices come from a fixed set of sources, and when all are busy
// the oldest voice gives its source up. Main thread only, but for Open, which a host may call on a worker
// once QuietenDrivers has run on the main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace Engine {

class OpenALAudioBackend final : public AudioBackend {
  public:
    struct Options {
        /// Where clip names are looked up; empty means Resources::ContentRoot().
        std::filesystem::path ContentRoot;
        /// How many sounds may play at once.
        int Voices = 16;
    };

    /// Silences the drivers' own messages while a device is probed. Sets an environment variable, which
    /// is not safe while another thread reads the environment: call it on the main thread before an Open
    /// on another (Open calls it itself otherwise).
    static void QuietenDrivers();
    /// Opens the default output device; nullptr, with the reason in `whyNot`, when none opens.
    static std::unique_ptr<OpenALAudioBackend> Open(const Options& options, std::string* whyNot = nullptr);
    /// A device that mixes only when RenderMono asks it to, at `sampleRate`, into mono float samples: for
    /// measuring the mixer and checking its output without a sound card.
    static std::unique_ptr<OpenALAudioBackend> OpenLoopback(const Options& options, int sampleRate,
                                                            std::string* whyNot = nullptr);
    ~OpenALAudioBackend() override;
    OpenALAudioBackend(const OpenALAudioBackend&) = delete;
    OpenALAudioBackend& operator=(const OpenALAudioBackend&) = delete;

    std::uint32_t Play(const std::string& clip, float volume) override;
    void Stop(std::uint32_t voice) override;
    void SetPaused(bool paused) override;

    bool IsPlaying(std::uint32_t voice) const;
    bool AnyPlaying() const;
    /// Loopback devices only: mixes the next `frames` samples into `out` (full scale is 1.0).
    void RenderMono(float* out, int frames);
    /// Waits (wall clock) until every voice has played out, at most `maxSeconds`. A device plays in real
    /// time, so a run that ends right after starting a sound would otherwise cut it off.
    void Drain(double maxSeconds);
    /// Decodes and keeps `clip` now, so its first Play does no file work; false if it cannot be read.
    bool Preload(const std::string& clip);

  private:
    struct Voice {
        unsigned Source = 0;
        std::uint32_t Id = 0;  // 0: never used
    };

    OpenALAudioBackend(void* device, void* context, Options options, bool loopback);
    unsigned BufferFor(const std::string& clip);
    Voice& FreeVoice();

    // The ALC device and context; opaque here, as the OpenAL headers spell their types differently by
    // version.
    void* _device;
    void* _context;
    Options _options;
    bool _loopback;
    std::vector<Voice> _voices;
    // A clip that could not be read maps to 0, so it is reported once and not retried every tap.
    std::unordered_map<std::string, unsigned> _buffers;
    std::uint32_t _nextVoice = 1;
    bool _paused = false;
};

}  // namespace Engine
