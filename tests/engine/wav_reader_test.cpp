// WavReader: the browser build's WAV decoding, checked against hand-built files and, for the game's own
// sounds, against the desktop's SDL decoder.
#include "engine/audio/WavReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// WAV numbers are little-endian, so the low byte goes first: 0x1234 becomes 34 12. Higher bits are
// dropped by the casts.
void Put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// The id must have four characters. The size field leaves out the pad byte that keeps chunks at
// even offsets: a 3-byte body is written with size 3 but takes 4 bytes.
void Chunk(Bytes& b, const char* id, const Bytes& body) {
    b.insert(b.end(), id, id + 4);
    Put32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1) b.push_back(0);
}
// Gives a 16-byte body, a length HugeChunkBeforeData counts on. The derived fields follow from the
// arguments: 16-bit stereo at 22050 gives 88200 bytes per second and 4 bytes per frame.
Bytes Format(unsigned format, unsigned channels, unsigned bits, std::uint32_t rate = 22050) {
    Bytes f;
    Put16(f, format);
    Put16(f, channels);
    Put32(f, rate);
    Put32(f, rate * channels * bits / 8);
    Put16(f, channels * bits / 8);
    Put16(f, bits);
    return f;
}
Bytes Extensible(unsigned subFormat, unsigned channels, unsigned bits) {
    Bytes f = Format(0xFFFE, channels, bits);
    // Counts the bytes after this field: 2 for the valid bits, 4 for the mask and 16 for the GUID,
    // whose first two bytes hold the real format code.
    Put16(f, 22);    // extension size
    Put16(f, bits);  // valid bits
    Put32(f, 0);     // channel mask
    Put16(f, subFormat);
    f.resize(f.size() + 14, 0);  // rest of the GUID
    return f;
}
Bytes Wav(const Bytes& fmt, const Bytes& data, const Bytes& extraChunkBeforeData = {}) {
    Bytes body{'W', 'A', 'V', 'E'};
    Chunk(body, "fmt ", fmt);
    if (!extraChunkBeforeData.empty()) Chunk(body, "LIST", extraChunkBeforeData);
    Chunk(body, "data", data);
    Bytes out{'R', 'I', 'F', 'F'};
    // The RIFF size covers "WAVE" and all chunks, but not the 8 bytes of "RIFF" and the size
    // itself.
    Put32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}
Bytes Floats(std::initializer_list<float> values) {
    Bytes b;
    for (float v : values) {
        std::uint32_t raw;
        // Copies the bit pattern rather than converting the value: 0.5f is 0x3F000000 and is
        // stored as 00 00 00 3F.
        std::memcpy(&raw, &v, sizeof raw);
        Put32(b, raw);
    }
    return b;
}

// A format chunk, then a chunk whose size field says `size`, then a data chunk.
Bytes HugeChunkBeforeData(std::uint32_t size) {
    Bytes file = Wav(Format(1, 1, 16), Bytes(4, 0), Bytes(8, 0));
    // Skips the 12-byte RIFF header, the format chunk's 8-byte header and 16-byte body, and the
    // "LIST" id, landing on byte 40. The chunk starts at 36 and its body at 44, so in 32-bit
    // arithmetic a size of 0xFFFFFFF8 acts as -8 and leads from 44 back to 36.
    std::memcpy(file.data() + 12 + 8 + 16 + 4, &size, 4);  // the LIST chunk's size (little-endian)
    return file;
}

struct Case {
    const char* Name;
    Bytes File;
    int Channels;
    std::vector<std::int16_t> Samples;
};

TEST(WavReader, ReadsTheUncompressedForms) {
    Bytes pcm16;
    // The mask keeps the two's complement low half, so -1000 is stored as 0xFC18. Five samples
    // make 10 data bytes.
    for (int v : {0, 1000, -1000, 32767, -32768}) Put16(pcm16, static_cast<unsigned>(v) & 0xFFFF);
    // Expected samples are all scaled to 16 bits. For 8-bit input, 255 gives (255 - 128) * 256 =
    // 32512. For floats, 0.5 * 32767 = 16383.5 rounds to 16384, and 2.0 is clamped to 32767.
    const Case cases[] = {
        {"16-bit mono", Wav(Format(1, 1, 16), pcm16), 1, {0, 1000, -1000, 32767, -32768}},
        {"8-bit stereo is unsigned", Wav(Format(1, 2, 8), {128, 255, 0, 128}), 2, {0, 32512, -32768, 0}},
        {"24-bit keeps the top 16 bits",
         Wav(Format(1, 1, 24), {0x56, 0x34, 0x12, 0x00, 0x00, 0x80}),
         1,
         {0x1234, -32768}},
        {"32-bit integer", Wav(Format(1, 1, 32), {0xFF, 0xFF, 0xFF, 0x7F}), 1, {32767}},
        {"float, clamped to full scale",
         Wav(Format(3, 1, 32), Floats({0.5f, -1.0f, 2.0f})),
         1,
         {16384, -32767, 32767}},
        {"extensible PCM", Wav(Extensible(1, 1, 16), pcm16), 1, {0, 1000, -1000, 32767, -32768}},
        {"an odd-sized chunk before the data is skipped with its pad byte",
         Wav(Format(1, 1, 16), pcm16, {1, 2, 3}),
         1,
         {0, 1000, -1000, 32767, -32768}},
        {"a cut-off data chunk gives its whole frames",
         [&] {
             // The size field still claims 10 bytes after the cut. A stereo frame takes 4, so 9
             // bytes hold two frames and the odd byte left over is dropped.
             auto file = Wav(Format(1, 2, 16), pcm16);
             file.pop_back();  // 9 of the 10 data bytes: two whole stereo frames
             return file;
         }(),
         2,
         {0, 1000, -1000, 32767}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto read = ReadWav(c.File);
        // The message is evaluated only when the assertion fails; on success the variant holds no
        // string and std::get would throw.
        ASSERT_TRUE(std::holds_alternative<PcmClip>(read)) << std::get<std::string>(read);
        const auto& clip = std::get<PcmClip>(read);
        EXPECT_EQ(clip.Channels, c.Channels);
        EXPECT_EQ(clip.SampleRate, 22050);
        EXPECT_EQ(clip.Samples, c.Samples);
    }
}

TEST(WavReader, RefusesWhatItCannotPlayWithAReason) {
    Bytes four(4, 0);
    const struct {
        Bytes File;
        std::string Reason;
    } cases[] = {
        {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, "no RIFF WAVE header"},
        {{}, "no RIFF WAVE header"},
        {[&] {
             auto file = Wav(Format(1, 1, 16), four);
             // Only the id changes and the size stays right, so a reader can still step over the
             // chunk to the next one.
             std::memcpy(file.data() + 12, "junk", 4);  // the format chunk renamed
             return file;
         }(),
         "no format chunk"},
        {[&] {
             auto file = Wav(Format(1, 1, 16), four);
             // The last 12 bytes are the data id, its size and the four data bytes, so this offset
             // depends on the length of four.
             std::memcpy(file.data() + file.size() - 12, "junk", 4);  // the data chunk renamed
             return file;
         }(),
         "no data chunk"},
        {Wav(Format(2, 1, 4), four), "compressed WAV (format 2)"},
        {Wav(Extensible(2, 1, 16), four), "compressed WAV (format 2)"},
        {Wav(Format(1, 3, 16), Bytes(6, 0)), "3 channels"},
        {Wav(Format(1, 1, 12), four), "12-bit integer"},
        {Wav(Format(3, 1, 16), four), "16-bit float"},
        {Wav(Format(1, 1, 16, 0), four), "no sample rate"},
        // Chunks claiming nearly 4 GiB before the data: the walk ends there (in a 32-bit build the
        // next place once wrapped back to the same chunk for ever).
        {HugeChunkBeforeData(0xFFFFFFF8u), "no data chunk"},
        {HugeChunkBeforeData(0xFFFFFFFFu), "no data chunk"},
        {HugeChunkBeforeData(0xFFFFFFF4u), "no data chunk"},
    };
    for (const auto& c : cases) {
        auto read = ReadWav(c.File);
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.Reason;
        // The reason need only occur somewhere in the message, so wording around it may change
        // freely.
        EXPECT_NE(std::get<std::string>(read).find(c.Reason), std::string::npos)
            << std::get<std::string>(read);
    }
}

TEST(WavReader, ReadsTheGameSoundsAsTheDesktopDecoderDoes) {
    int seen = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(ZOREL_CONTENT_DIR) / "sounds")) {
        if (entry.path().extension() != ".wav") continue;
        ++seen;
        SCOPED_TRACE(entry.path().string());
        std::ifstream file(entry.path(), std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration. These
        // iterators read raw bytes and do not skip whitespace.
        Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        auto ours = ReadWav(bytes);
        auto sdl = DecodeWav(entry.path());
        ASSERT_TRUE(std::holds_alternative<PcmClip>(ours));
        ASSERT_TRUE(std::holds_alternative<PcmClip>(sdl));
        EXPECT_EQ(std::get<PcmClip>(ours).Channels, std::get<PcmClip>(sdl).Channels);
        EXPECT_EQ(std::get<PcmClip>(ours).SampleRate, std::get<PcmClip>(sdl).SampleRate);
        // Compared sample for sample with no tolerance, so a change to ReadWav's scaling or
        // rounding can fail here.
        EXPECT_EQ(std::get<PcmClip>(ours).Samples, std::get<PcmClip>(sdl).Samples);
    }
    // Without this, a folder holding no .wav files would pass without comparing anything.
    EXPECT_GT(seen, 0) << "no sounds found in the content";
}

}  // namespace
}  // namespace Engine
