// Resources: the game's way to named data assets. The host points the world at its content directory
// (SetContentRoot); the asset database of a content directory is loaded on first use and kept by the world
// (and by the scene library compiled against it), so the pointers it hands out never dangle while either
// lives. Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/Asset.h"

namespace Engine {

class AssetDatabase;

class Resources {
  public:
    /// Where the current world's content lives; "content" below the working directory until the host says
    /// otherwise.
    static void SetContentRoot(std::filesystem::path root);
    static const std::filesystem::path& ContentRoot();

    /// The asset named `name` ("Materials/Red") if it exists and is a T, else nullptr. Loading the
    /// database throws SceneError when an asset file is bad; hosts load it at start-up through the scene
    /// library, so that happens before the game runs.
    template <class T>
    static T* Load(std::string_view name) {
        return dynamic_cast<T*>(LoadAsset(name));
    }
    static Asset* LoadAsset(std::string_view name);

    /// The asset database of `contentRoot` (its assets/ folder), loaded once per world.
    static std::shared_ptr<AssetDatabase> Database(const std::filesystem::path& contentRoot);
};

}  // namespace Engine
