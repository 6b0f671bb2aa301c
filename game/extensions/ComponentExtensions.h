// ComponentExtensions: fills a component reference from the component's own scene object when it is
// empty (none, or destroyed) or when a refresh is forced.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Zorel {

class ComponentExtensions {
  public:
    template <class T>
    static void ZoGetReference(const Engine::Component& behaviour, Engine::Handle<T>& field,
                               bool forceChange = false) {
        if (field == nullptr || forceChange) field = behaviour.GetComponent<T>();
    }
};

}  // namespace Zorel
