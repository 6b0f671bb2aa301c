// Finds across the loaded scenes (and the persistent one), in hierarchy order.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Runtime.h"

namespace Engine {

/// The first component of type T on an object that is active in the hierarchy (the component's own
/// enabled flag does not matter), or nullptr.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (auto* scene : Runtime::Current().Scenes())
        for (auto& root : scene->Roots())
            if (auto* found = root->template GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (auto* scene : Runtime::Current().Scenes())
        for (auto& root : scene->Roots()) {
            auto found = root->template GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), found.begin(), found.end());
        }
    return out;
}

/// Visits each component FindObjectsOfType would list, in the same order, with no list made.
template <class T, class F>
void ForEachObjectOfType(F&& visit, bool includeInactive = false) {
    for (auto* scene : Runtime::Current().Scenes())
        for (auto& root : scene->Roots())
            root->Walk(includeInactive, [&](const GameObject& go) {
                for (auto& c : go.Components())
                    if (auto* t = dynamic_cast<T*>(c.get())) visit(t);
            });
}

/// An object by name path from its scene root, or "//Name" for the first of that name.
inline GameObject* FindGameObject(std::string_view path) {
    return Runtime::Current().FindByPath(path);
}

}  // namespace Engine
