/*
 * Keeps the tree of scene objects: each node is owned by its parent's child list, or by its scene
 * if it is a root, while parent and scene are plain back pointers. Creating and reparenting move
 * the owning pointer between those holders and then bring the back pointers, scene and active
 * state into line. The active-in-hierarchy flag is a cached result of the object's own flag and
 * its parent's, so a change is pushed down the subtree by RefreshActive, which also has the
 * runtime update the components.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TransformChanges.h"

namespace Engine {

GameObject::GameObject(std::string name) : _name(std::move(name)), _transform(*this) {}

GameObject::~GameObject() {
    // Children and components go with their owner; the runtime has already run their hooks.
    _children.clear();
    _components.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    if (parent) {
        raw->_parent = parent;
        raw->SetScene(parent->_scene);
        parent->_children.push_back(std::move(object));
        // A new object has its own flag set and no components yet, so the parent's state can be
        // copied without a refresh.
        raw->_activeInHierarchy = parent->_activeInHierarchy;
    } else {
        Runtime::Current().ActiveScene().AdoptRoot(std::move(object));
    }
    return raw;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    // A root has nothing above it to switch it off, so it counts as having an active parent.
    RefreshActive(_parent ? _parent->_activeInHierarchy : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = _activeSelf && parentActive;
    // Descendants depend on this object only through this value, so the walk can stop here. A
    // child switched off by itself stays inactive when its parent turns on, and its branch is left
    // alone.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    auto& rt = Runtime::Current();
    if (!rt.LifecycleSuspended()) {
        // Index loops: a hook may add components or children while we walk.
        for (std::size_t i = 0; i < _components.size(); ++i) {
            auto& c = *_components[i];
            if (now)
                rt.ActivateComponent(c);
            else
                rt.RefreshComponent(c);
        }
    }
    // Runs even while the lifecycle is suspended, so the cached flags stay right without hooks.
    // The flag is read again for each child because a hook may have toggled this object meanwhile.
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->RefreshActive(_activeInHierarchy);
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->_gameObject = this;
    _components.push_back(std::move(component));
    auto& rt = Runtime::Current();
    // The owner is set before this, since a hook may look up sibling components through it. On an
    // inactive object, activation waits for RefreshActive.
    if (_activeInHierarchy && !rt.LifecycleSuspended()) rt.ActivateComponent(*raw);
    return raw;
}

void GameObject::SetScene(Scene* scene) {
    _scene = scene;
    for (auto& child : _children) child->SetScene(scene);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    for (auto* p = parent; p; p = p->_parent)
        if (p == this) return;  // a parent cannot move below its own descendant

    // World values are read before the move, as they depend on the ancestors about to be replaced.
    glm::vec3 position = _transform.Position();
    glm::quat rotation = _transform.Rotation();
    glm::vec3 scale = _transform.LossyScale();

    std::unique_ptr<GameObject> self;
    if (_parent) {
        auto& siblings = _parent->_children;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
        // Ownership is taken out before the slot is erased; erasing first would destroy this
        // object.
        self = std::move(*it);
        siblings.erase(it);
    } else {
        self = _scene->ReleaseRoot(this);
    }

    _parent = parent;
    if (parent) {
        SetScene(parent->_scene);
        parent->_children.push_back(std::move(self));
    } else {
        _scene->AdoptRoot(std::move(self));
    }

    if (worldPositionStays) {
        _transform.SetPosition(position);
        _transform.SetRotation(rotation);
        glm::vec3 parentScale = parent ? parent->_transform.LossyScale() : glm::vec3(1.0f);
        // The local scale is the world scale divided by the parent's per axis: 2 under a parent of
        // 4 becomes 0.5.
        _transform.SetLocalScale(scale / parentScale);
    }
    // What the watched transforms below sit in has changed, whether or not their local values did.
    if (Runtime::HasCurrent()) {
        auto& changes = Runtime::Current().Service<TransformChanges>();
        changes.Count();
        Walk(true, [&](const GameObject& object) {
            if (object._transform.Watched()) changes.Mark(object.Id());
        });
    }
    // Comes last, so hooks find the object in its new place with its final transform.
    RefreshActive(parent ? parent->_activeInHierarchy : true);
}

GameObject& GameObject::Root() {
    GameObject* g = this;
    while (g->_parent) g = g->_parent;
    return *g;
}

// Takes one name per turn and follows the first child that bears it: "Arm/Hand" finds Arm, then
// Hand below it. A missing name ends the loop with nullptr, and an empty path yields this object.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        auto slash = path.find('/');
        auto name = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& child : at->_children)
            if (child->_name == name) {
                next = child.get();
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::Path() const {
    return _parent ? _parent->Path() + "/" + _name : _name;
}

}  // namespace Engine
