// WavReader: WAV bytes to a PcmClip without a platform library, for builds that have no SDL (the
// browser). Reads the uncompressed forms (integer PCM of 8, 16, 24 or 32 bits, 32- and 64-bit float,
// also inside WAVE_FORMAT_EXTENSIBLE) with one or two channels; anything else is refused with a reason.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "engine/audio/PcmClip.h"

namespace Engine {

std::variant<PcmClip, std::string> ReadWav(std::span<const std::uint8_t> bytes);

}  // namespace Engine
