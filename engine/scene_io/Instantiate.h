// Instantiate: a copy of a live object and its sub-tree — names, activation, local placement, components
// with their enabled flags and authored (described) fields — as the last child of a parent or a root of
// the active scene, awoken as a newly created object is. References inside the sub-tree point into the
// copy; others are kept. Runtime state that is not authored is not copied: the copy starts as authored
// data would. Every component must be of a registered type; otherwise nothing is made and
// std::invalid_argument names the type.
#pragma once

#include "engine/core/GameObject.h"

namespace Engine {

GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);

/// The copy's counterpart of `original`, a component of the copied object.
template <class T>
T* Instantiate(const T& original, GameObject* parent = nullptr) {
    const GameObject& source = original.GetGameObject();
    GameObject* copy = Instantiate(source, parent);
    auto& components = source.Components();
    for (std::size_t i = 0; i < components.size(); ++i)
        if (components[i].get() == &original) return dynamic_cast<T*>(copy->Components().at(i).get());
    return nullptr;
}

}  // namespace Engine
