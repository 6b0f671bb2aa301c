#include "engine/scene_io/JsonFile.h"

#include <array>
#include <fstream>

#include <fmt/format.h>

#include "engine/scene_io/SceneError.h"

namespace Engine {
namespace {

std::string LineColumn(const std::string& text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

// nlohmann's messages start with "[json.exception...] parse error at line L, column C: "; the place is
// given separately, so keep only what follows.
std::string ReasonOf(const std::string& what) {
    auto at = what.find(", column ");
    if (at != std::string::npos) at = what.find(": ", at);
    if (at == std::string::npos) {
        at = what.find("] ");
        return at == std::string::npos ? what : what.substr(at + 2);
    }
    return what.substr(at + 2);
}

}  // namespace

nlohmann::json ParseJson(const std::string& text, const std::string& shownAs) {
    try {
        return nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& e) {
        // byte is one past the character that failed.
        throw SceneError(shownAs, LineColumn(text, e.byte > 0 ? e.byte - 1 : 0), ReasonOf(e.what()));
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double comes without a position; the message quotes the literal.
        std::string what = e.what();
        std::size_t offset = 0;
        auto open = what.find('\'');
        auto close = what.rfind('\'');
        if (open != std::string::npos && close > open)
            if (auto found = text.find(what.substr(open + 1, close - open - 1)); found != std::string::npos)
                offset = found;
        throw SceneError(shownAs, LineColumn(text, offset), ReasonOf(what));
    }
}

nlohmann::json ReadJsonFile(const std::filesystem::path& file, const std::string& shownAs) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneError(shownAs, "", "cannot open the file");
    // Read in blocks up to the limit: a device or a pipe has no size to check beforehand.
    std::string text;
    std::array<char, std::size_t{64} * 1024> block;
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        text.append(block.data(), static_cast<std::size_t>(in.gcount()));
        if (text.size() > MAX_JSON_FILE_BYTES)
            throw SceneError(shownAs, "", fmt::format("larger than {} MiB", MAX_JSON_FILE_BYTES >> 20));
    }
    if (in.bad()) throw SceneError(shownAs, "", "cannot read the file");
    return ParseJson(text, shownAs);
}

}  // namespace Engine
