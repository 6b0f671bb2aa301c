// DecodeWav for the browser, which has no SDL: the file from the preloaded content, read by WavReader.
#include "engine/audio/PcmClip.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/WavReader.h"

namespace Engine {

std::variant<PcmClip, std::string> DecodeWav(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return fmt::format("cannot decode {}: cannot open it", path.string());
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto read = ReadWav(bytes);
    if (auto* why = std::get_if<std::string>(&read))
        return fmt::format("cannot decode {}: {}", path.string(), *why);
    return read;
}

}  // namespace Engine
