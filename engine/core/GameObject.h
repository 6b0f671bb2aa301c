// GameObject: a named node of a scene with a transform, components and children. Scenes own their root
// objects, objects own their children and components; all other code holds handles.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Engine {

class Scene;

class GameObject final : public Object {
  public:
    /// Creates an object in the active scene, or as the last child of `parent` (which keeps it in the
    /// parent's scene).
    static GameObject* Create(std::string name, GameObject* parent = nullptr);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    GameObject* Parent() const { return _parent; }
    std::size_t ChildCount() const { return _children.size(); }
    GameObject* Child(std::size_t index) const { return _children.at(index).get(); }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return _children; }
    /// Moves this object under `parent` (nullptr: to the root of its scene). With worldPositionStays the
    /// world position, rotation and scale are kept, otherwise the local ones.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    GameObject& Root();
    Scene* GetScene() const { return _scene; }
    /// The child at a '/'-separated name path below this object, or nullptr.
    GameObject* Find(std::string_view path) const;
    /// The name path from the scene root, '/'-separated.
    std::string Path() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    /// Adds an already constructed component (the scene loader builds them from authored data).
    Component* Attach(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// Components on this object and below it, depth-first, parent before children, siblings in order,
    /// components in order.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = true) const {
        std::vector<T*> out;
        Walk(includeInactive, [&](const GameObject& go) {
            for (auto& c : go._components)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        });
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Walk(includeInactive, [&](const GameObject& go) {
            for (auto& c : go._components) {
                if (found) return;
                if (auto* t = dynamic_cast<T*>(c.get())) found = t;
            }
        });
        return found;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    /// Visits this object and its descendants depth-first, parents first; inactive branches are skipped
    /// unless includeInactive.
    template <class F>
    void Walk(bool includeInactive, F&& visit) const {
        if (!includeInactive && !_activeInHierarchy) return;
        visit(*this);
        for (auto& child : _children) child->Walk(includeInactive, visit);
    }

    ~GameObject() override;

  private:
    friend class Runtime;
    friend class Scene;
    explicit GameObject(std::string name);

    void SetScene(Scene* scene);
    void RefreshActive(bool parentActive);

    std::string _name;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    Transform _transform;
    GameObject* _parent = nullptr;
    Scene* _scene = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

// Defined here so that Component.h need not know GameObject.
template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

}  // namespace Engine
