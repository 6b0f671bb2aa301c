/*
 * Parses WAV bytes already in memory, without SDL or any file access. ReadWav walks the chunks to
 * find the format and the data, checks every format field it depends on, and only then turns each
 * sample into 16 bits through Sample. Problems come back as text in the variant.
 */
#include "engine/audio/WavReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace Engine {
namespace {

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_FLOAT = 3;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

// Built byte by byte, so the result is little-endian on any host and `p` needs no alignment.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Clamping comes first, as a value beyond full scale would not fit 16 bits. Scaling is symmetric:
// 1.0 gives 32767 and -1.0 gives -32767.
std::int16_t FromFloat(double v) {
    v = std::clamp(v, -1.0, 1.0);
    return static_cast<std::int16_t>(std::lround(v * 32767.0));
}

// One sample of `bits` at `p` as 16-bit signed: integers keep their top 16 bits (8-bit is unsigned).
std::int16_t Sample(const std::uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        if (bits == 32) {
            float f;
            std::uint32_t raw = U32(p);
            std::memcpy(&f, &raw, sizeof f);
            return FromFloat(f);
        }
        double d;
        std::uint64_t raw = static_cast<std::uint64_t>(U32(p)) | static_cast<std::uint64_t>(U32(p + 4)) << 32;
        std::memcpy(&d, &raw, sizeof d);
        return FromFloat(d);
    }
    switch (bits) {
        case 8:
            // Unsigned 8-bit has its middle at 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            return static_cast<std::int16_t>((p[0] - 128) * 256);
        case 16:
            return static_cast<std::int16_t>(U16(p));
        case 24:
            // Skips the lowest byte: 56 34 12 in hex is read as 0x1234. The 32-bit case skips two
            // bytes likewise.
            return static_cast<std::int16_t>(U16(p + 1));
        default:
            return static_cast<std::int16_t>(U16(p + 2));
    }
}

}  // namespace

std::variant<PcmClip, std::string> ReadWav(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return std::string("not a WAV file (no RIFF WAVE header)");
    std::optional<std::span<const std::uint8_t>> fmtChunk, dataChunk;
    // Positions in 64 bits: in a 32-bit build (the browser's) a size near 4 GiB would wrap the next
    // chunk's place round to this one, and the walk would never end.
    const std::uint64_t total = bytes.size();
    // The condition guarantees a whole 8-byte chunk header, so `body` never passes `total` and the
    // subtractions below cannot wrap.
    for (std::uint64_t at = 12; at + 8 <= total;) {
        const auto* header = bytes.data() + at;
        std::uint64_t size = U32(header + 4);
        std::uint64_t body = at + 8;
        // A chunk cut short (a file still being written) keeps what is there, and is the last.
        std::uint64_t available = std::min(size, total - body);
        auto chunk = bytes.subspan(static_cast<std::size_t>(body), static_cast<std::size_t>(available));
        // Chunks may come in any order, unknown ones are passed over, and a repeated one replaces
        // the earlier.
        if (std::memcmp(header, "fmt ", 4) == 0) fmtChunk = chunk;
        if (std::memcmp(header, "data", 4) == 0) dataChunk = chunk;
        if (size > total - body) break;
        // A 5-byte chunk at 12 has its body at 20, so the next header is at 20 + 5 + 1 = 26.
        at = body + size + (size & 1);  // chunks are padded to an even size
    }
    // The fields read below end at byte 16, the bit depth being the last two.
    if (!fmtChunk || fmtChunk->size() < 16) return std::string("no format chunk");
    if (!dataChunk) return std::string("no data chunk");
    const std::uint8_t* f = fmtChunk->data();
    std::uint16_t format = U16(f);
    int channels = U16(f + 2);
    int rate = static_cast<int>(U32(f + 4));
    int bits = U16(f + 14);
    if (format == FORMAT_EXTENSIBLE) {
        if (fmtChunk->size() < 26) return std::string("extensible format chunk too short");
        format = U16(f + 24);  // the first two bytes of the sub-format GUID
    }
    bool isFloat = format == FORMAT_FLOAT;
    if (format != FORMAT_PCM && !isFloat)
        return fmt::format("compressed WAV (format {}) is not read here", format);
    bool bitsOk =
        isFloat ? (bits == 32 || bits == 64) : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!bitsOk)
        return fmt::format("{}-bit {} samples are not read here", bits, isFloat ? "float" : "integer");
    if (channels < 1 || channels > 2) return fmt::format("{} channels (one or two are read)", channels);
    // A rate too large for int turns negative in the cast above and is refused here too.
    if (rate <= 0) return std::string("no sample rate");

    PcmClip clip;
    clip.Channels = channels;
    clip.SampleRate = rate;
    // Cannot be zero, as the bit depth and channel count were checked above, so the division is
    // defined.
    const std::size_t frameBytes = static_cast<std::size_t>(bits / 8) * static_cast<std::size_t>(channels);
    // Rounds down, dropping a partial last frame: 10 bytes of 16-bit stereo at 4 bytes a frame
    // give 2 frames, so 4 samples. An empty data chunk yields a clip with no samples.
    const std::size_t frames = dataChunk->size() / frameBytes;
    clip.Samples.reserve(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames * static_cast<std::size_t>(channels); ++i)
        clip.Samples.push_back(
            Sample(dataChunk->data() + i * static_cast<std::size_t>(bits / 8), bits, isFloat));
    return clip;
}

}  // namespace Engine
