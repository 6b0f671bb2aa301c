// The WAV reader in the browser's 32-bit build, run under node by scripts/test: a chunk size near 4 GiB
// must end the walk over the chunks, not wrap its place back round (the desktop's 64-bit build cannot
// show that; tests/engine/wav_reader_test.cpp checks the rest).
#include <cstdint>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "engine/audio/WavReader.h"

namespace {

void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Id(std::vector<std::uint8_t>& b, const char* id) {
    b.insert(b.end(), id, id + 4);
}

}  // namespace

int main() {
    static_assert(sizeof(std::size_t) == 4, "this check is for the 32-bit build");
    int failures = 0;
    for (std::uint32_t size : {0xFFFFFFF8u, 0xFFFFFFF4u, 0xFFFFFFFFu}) {
        std::vector<std::uint8_t> file;
        Id(file, "RIFF");
        Put32(file, 0);
        Id(file, "WAVE");
        Id(file, "fmt ");
        Put32(file, 16);
        for (std::uint32_t v : {0x00010001u, 22050u, 44100u, 0x00100002u}) Put32(file, v);
        Id(file, "LIST");
        Put32(file, size);  // its body starts at 44: 44 + 0xFFFFFFF8 wraps round to 36, this chunk
        Id(file, "data");
        Put32(file, 4);
        Put32(file, 0);
        auto read = Engine::ReadWav(file);
        bool refused = std::holds_alternative<std::string>(read) &&
                       std::get<std::string>(read).find("no data chunk") != std::string::npos;
        if (!refused) {
            ++failures;
            std::printf("FAILED: a chunk of size %08x before the data is not refused\n", size);
        }
    }
    std::printf("wav reader (32-bit): %s\n", failures ? "FAILED" : "ok");
    return failures ? 1 : 0;
}
