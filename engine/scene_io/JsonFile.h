// Reading one authored JSON file: comments are allowed (they help hand-written content), and a syntax
// error becomes a SceneError placed at line:column.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace Engine {

/// Authored files are far smaller; anything larger (or endless, as a device) is refused unread.
inline constexpr std::size_t MAX_JSON_FILE_BYTES = 64u << 20;

/// The parsed document; throws SceneError naming `shownAs` when it cannot be read or parsed, or is
/// larger than MAX_JSON_FILE_BYTES.
nlohmann::json ReadJsonFile(const std::filesystem::path& file, const std::string& shownAs);

/// Parses text that came from `shownAs`.
nlohmann::json ParseJson(const std::string& text, const std::string& shownAs);

}  // namespace Engine
