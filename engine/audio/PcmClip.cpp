/*
 * Loads a WAV file through SDL and brings it to 16-bit samples in one or two channels at the
 * file's own rate. Data already in that layout is copied straight out; the rest goes through SDL's
 * in-place converter.
 */
#include "engine/audio/PcmClip.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <cstring>
#include <memory>

namespace Engine {

std::variant<PcmClip, std::string> DecodeWav(const std::filesystem::path& path) {
    SDL_AudioSpec source{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.string().c_str(), &source, &data, &length))
        return fmt::format("cannot decode {}: {}", path.string(), SDL_GetError());
    // Frees SDL's buffer on every return below, errors included.
    std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(data, SDL_FreeWAV);

    PcmClip clip;
    // Mono stays mono and anything wider becomes stereo, so a six-channel file is mixed down to
    // two.
    clip.Channels = source.channels >= 2 ? 2 : 1;
    clip.SampleRate = source.freq;
    SDL_AudioCVT cvt;
    int built = SDL_BuildAudioCVT(&cvt, source.format, source.channels, source.freq, AUDIO_S16SYS,
                                  static_cast<Uint8>(clip.Channels), source.freq);
    if (built < 0) return fmt::format("cannot convert {}: {}", path.string(), SDL_GetError());
    if (built == 0) {  // already 16-bit signed in the native byte order
        clip.Samples.resize(length / sizeof(std::int16_t));
        std::memcpy(clip.Samples.data(), data, clip.Samples.size() * sizeof(std::int16_t));
        return clip;
    }
    // The conversion runs in place and may need more room than its input at some stage; len_mult
    // is SDL's factor for the largest size.
    std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(work.data(), data, length);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) < 0)
        return fmt::format("cannot convert {}: {}", path.string(), SDL_GetError());
    // len_cvt is the converted size in bytes: 1000 bytes of 8-bit mono become 2000 bytes, so 1000
    // samples.
    clip.Samples.resize(static_cast<std::size_t>(cvt.len_cvt) / sizeof(std::int16_t));
    std::memcpy(clip.Samples.data(), work.data(), clip.Samples.size() * sizeof(std::int16_t));
    return clip;
}

}  // namespace Engine
