// SceneExpander: content written in a form of its own (a level file, say) that a scene file pulls in. An
// object entry {"expand": NAME, ...} is handed to the expander registered under NAME, whose object
// entries take its place at load, compiled and checked like authored ones, so references into them and
// out of them resolve as usual. The engine knows no expander; the game registers its own.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene_io/FieldBinder.h"

namespace Engine {

struct ExpandRequest {
    const Json& Entry;                         // the whole {"expand": ...} entry
    const std::string& Place;                  // its JSON pointer in the scene file
    const std::string& SceneFile;              // as shown in errors
    const std::filesystem::path& ContentRoot;  // where files the entry names are found
};

/// Returns the object entries in the entry's place. Throws FieldError for a fault of the entry itself
/// (placed in the scene file) or SceneError for a fault of a file it reads.
using SceneExpander = std::function<std::vector<Json>(const ExpandRequest&)>;

class SceneExpanders {
  public:
    /// Registers (or replaces) the expander under `name`.
    static void Register(std::string name, SceneExpander expander);
    static const SceneExpander* Find(std::string_view name);
};

}  // namespace Engine
