// Reading one authored JSON file: comments are allowed (they help hand-written content), and a syntax
// error becomes a SceneError placed at line:column.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace Engine {

/// The parsed document; throws SceneError naming `shownAs` when it cannot be read or parsed.
nlohmann::json ReadJsonFile(const std::filesystem::path& file, const std::string& shownAs);

/// Parses text that came from `shownAs`.
nlohmann::json ParseJson(const std::string& text, const std::string& shownAs);

}  // namespace Engine
