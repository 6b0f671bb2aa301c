/*
 * Looks objects up by path or by name among a scene's roots, and moves root objects between
 * scenes. ReleaseRoot hands the owning pointer out and AdoptRoot takes it in, so a root belongs to
 * one scene's list at a time.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace Engine {

GameObject* Scene::Find(std::string_view path) const {
    auto slash = path.find('/');
    auto rootName = path.substr(0, slash);
    for (auto& root : _roots) {
        if (root->Name() != rootName) continue;
        if (slash == std::string_view::npos) return root.get();
        // Roots may share a name, so a miss goes on to the next: with two roots "A", "A/B" finds a
        // B under the second.
        if (auto* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

GameObject* Scene::FindByName(std::string_view name) const {
    GameObject* found = nullptr;
    for (auto& root : _roots) {
        root->Walk(true, [&](const GameObject& go) {
            // The callback cannot stop the walk, so testing found first keeps the earliest match.
            if (!found && go.Name() == name) found = const_cast<GameObject*>(&go);
        });
        if (found) break;
    }
    return found;
}

GameObject* Scene::CreateRoot(std::string name) {
    auto* object = GameObject::Create(std::move(name));
    if (object->GetScene() != this) {
        // Only the ownership moves; the raw pointer stays valid.
        auto owned = object->_scene->ReleaseRoot(object);
        AdoptRoot(std::move(owned));
    }
    return object;
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> root) {
    root->_parent = nullptr;
    root->SetScene(this);
    _roots.push_back(std::move(root));
}

std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject* root) {
    auto it = std::find_if(_roots.begin(), _roots.end(), [root](auto& r) { return r.get() == root; });
    if (it == _roots.end()) return nullptr;
    auto owned = std::move(*it);
    _roots.erase(it);
    return owned;
}

}  // namespace Engine
