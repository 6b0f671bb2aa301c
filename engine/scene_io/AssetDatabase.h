// AssetDatabase: every asset of a content directory, read from <content>/assets/**/*.json, each file
// {"type": "Material", "fields": {...}}. An asset's name is its path below assets/ without ".json"
// ("Materials/Red"). Assets may refer to one another in any order; they cannot refer to scene objects.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"

namespace Engine {

class AssetDatabase {
  public:
    /// Loads every asset below `assetsDir` (none when it does not exist); throws SceneError on a bad file.
    explicit AssetDatabase(const std::filesystem::path& assetsDir);
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    /// The asset of that name, or nullptr.
    Asset* Find(std::string_view name) const;
    std::size_t Count() const { return _assets.size(); }

  private:
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> _assets;
};

}  // namespace Engine
