// PcmClip: a sound decoded into 16-bit signed samples (mono or stereo, interleaved), the one layout every
// audio device takes. WAV files are decoded by SDL's loader, which also reads the compressed forms
// (IMA and MS ADPCM, A-law, mu-law); other sample types and channel counts are converted here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace Engine {

struct PcmClip {
    int Channels = 1;  // 1 or 2
    int SampleRate = 0;
    std::vector<std::int16_t> Samples;  // interleaved by channel

    std::size_t Frames() const { return Channels ? Samples.size() / static_cast<std::size_t>(Channels) : 0; }
    double Seconds() const { return SampleRate ? static_cast<double>(Frames()) / SampleRate : 0.0; }
};

/// Decodes the WAV file at `path`; the error text says what is wrong when it cannot.
std::variant<PcmClip, std::string> DecodeWav(const std::filesystem::path& path);

}  // namespace Engine
