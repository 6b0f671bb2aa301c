// Scene: one loaded scene, owning its root objects. The runtime keeps the loaded scenes plus one
// persistent scene that holds the objects made to survive scene loads.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace Engine {

class Scene {
  public:
    Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    /// The scene's index in the build list; -1 for the persistent scene and scenes made in code.
    int BuildIndex() const { return _buildIndex; }

    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return _roots; }
    /// The object at a '/'-separated name path from the scene root ("Levels/Level 2/Cube 7"), or nullptr.
    GameObject* Find(std::string_view path) const;
    /// The first object of that name, inactive ones included, in hierarchy order.
    GameObject* FindByName(std::string_view name) const;

    /// Makes a root object of this scene; lifecycle hooks run as for GameObject::Create.
    GameObject* CreateRoot(std::string name);

  private:
    friend class GameObject;
    friend class Runtime;
    void AdoptRoot(std::unique_ptr<GameObject> root);
    std::unique_ptr<GameObject> ReleaseRoot(GameObject* root);

    std::string _name;
    int _buildIndex;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

/// Where the runtime gets a scene's content from when a scene is loaded by build index.
class SceneSource {
  public:
    virtual ~SceneSource() = default;
    virtual int SceneCount() const = 0;
    virtual std::string SceneName(int buildIndex) const = 0;
    /// Fills `scene` with the authored objects. Lifecycle hooks are held back while this runs; the runtime
    /// awakens the objects in hierarchy order afterwards.
    virtual void Build(int buildIndex, Scene& scene) = 0;
};

}  // namespace Engine
