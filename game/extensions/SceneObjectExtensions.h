// SceneObjectExtensions: a scene object's component of a type, added when missing.
#pragma once

#include "engine/core/GameObject.h"

namespace Zorel {

class SceneObjectExtensions {
  public:
    template <class T>
    static T* GetOrAddComponent(Engine::GameObject& object) {
        if (T* found = object.GetComponent<T>()) return found;
        return object.AddComponent<T>();
    }

    template <class T>
    static bool HasComponent(const Engine::GameObject& object) {
        return object.GetComponent<T>() != nullptr;
    }
};

}  // namespace Zorel
