// Test WAV files: writes the sample formats a sound file may come in, into a folder removed afterwards.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Engine::Testing {

// Builds each file in memory as a 44-byte header followed by the sample bytes, then writes it into
// a folder that lives as long as the object. WriteSamples turns typed samples into raw bytes,
// takes the bit depth from the element type and leaves the header to Write. A test must keep the
// object alive while it reads files under Path().
class WavFolder {
  public:
    WavFolder() {
        static int counter = 0;
        _path = std::filesystem::temp_directory_path() /
                ("zorel-wav-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(_path);
    }
    ~WavFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    WavFolder(const WavFolder&) = delete;
    WavFolder& operator=(const WavFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    /// Writes `name` with the raw sample bytes given; formatTag 1 is integer PCM, 3 is IEEE float.
    void Write(const std::string& name, std::uint16_t formatTag, std::uint16_t channels, std::uint32_t rate,
               std::uint16_t bits, const std::vector<std::uint8_t>& data) const {
        std::vector<std::uint8_t> out;
        auto put = [&out](const void* p, std::size_t n) {
            auto* b = static_cast<const std::uint8_t*>(p);
            out.insert(out.end(), b, b + n);
        };
        auto u32 = [&put](std::uint32_t v) { put(&v, 4); };  // little-endian hosts only, as the game is
        auto u16 = [&put](std::uint16_t v) { put(&v, 2); };
        // Bytes in one frame across the channels: 2 channels of 16 bits give 4, so at 44100 Hz the
        // byte rate below is 176400.
        std::uint16_t block = static_cast<std::uint16_t>(channels * bits / 8);
        put("RIFF", 4);
        // The RIFF size leaves out its own 8-byte chunk header: 4 for "WAVE", 24 for the fmt chunk
        // and 8 for the data chunk's header make 36.
        u32(static_cast<std::uint32_t>(36 + data.size()));
        put("WAVEfmt ", 8);
        u32(16);
        u16(formatTag);
        u16(channels);
        u32(rate);
        u32(rate * block);
        u16(block);
        u16(bits);
        put("data", 4);
        u32(static_cast<std::uint32_t>(data.size()));
        put(data.data(), data.size());
        // The temporary stream closes at the end of this statement, so the file can be read once
        // Write returns.
        std::ofstream(_path / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    }

    template <class T>
    void WriteSamples(const std::string& name, std::uint16_t formatTag, std::uint16_t channels,
                      std::uint32_t rate, const std::vector<T>& samples) const {
        std::vector<std::uint8_t> bytes(samples.size() * sizeof(T));
        std::memcpy(bytes.data(), samples.data(), bytes.size());
        Write(name, formatTag, channels, rate, static_cast<std::uint16_t>(sizeof(T) * 8), bytes);
    }

  private:
    std::filesystem::path _path;
};

}  // namespace Engine::Testing
