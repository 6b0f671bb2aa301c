// WAV files (the browser's reader): any bytes become a clip or a reason, in bounded time.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/audio/WavReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine::ReadWav(std::span<const std::uint8_t>(data, size));
    return 0;
}
