// SceneLibrary: the game's scenes, read from a content directory. <content>/build.json lists the scene
// files in build order ({"scenes": ["scenes/boot.json", "scenes/demo.json"]}, build index = position).
// Every listed scene and every asset is read and checked when the library is made, so bad content is
// refused at start-up with one SceneError; loads then instantiate the compiled plans without touching
// the files again. Persistent objects are the runtime's business. Made while its world is current: it
// compiles against that world's asset database.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace Engine {

class AssetDatabase;
struct ScenePlan;

class SceneLibrary final : public SceneSource {
  public:
    /// Throws SceneError for the first bad file: the build list, a scene it lists, or an asset.
    explicit SceneLibrary(const std::filesystem::path& contentRoot);
    ~SceneLibrary() override;
    SceneLibrary(const SceneLibrary&) = delete;
    SceneLibrary& operator=(const SceneLibrary&) = delete;

    int SceneCount() const override { return static_cast<int>(_scenes.size()); }
    std::string SceneName(int buildIndex) const override;
    void Build(int buildIndex, Scene& scene) override;

    /// The build index of the first scene with that name, or -1.
    int BuildIndex(std::string_view sceneName) const;

    /// A copy of the authored sub-tree at `path` in build scene `buildIndex`, as the last child of
    /// `parent` (or a root of the active scene), awoken as a newly created object would be. References
    /// inside the sub-tree point into the copy, others to the loaded object at the authored path.
    /// nullptr when the scene has no object at `path`.
    GameObject* Instantiate(int buildIndex, std::string_view path, GameObject* parent = nullptr);

  private:
    const ScenePlan& Plan(int buildIndex) const;

    // The plans point into the world's asset database; holding it keeps them valid after that world.
    std::shared_ptr<AssetDatabase> _assets;
    std::vector<std::shared_ptr<const ScenePlan>> _scenes;
};

}  // namespace Engine
