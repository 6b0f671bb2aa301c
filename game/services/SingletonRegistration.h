// The creation step that MonoSingleton and MonoCreatableSingleton share.
#pragma once

#include "engine/core/GameObject.h"

namespace Zorel {
namespace Detail {

/// The creation step both Zorel bases share: the first instance registers, a later one loses its object
/// at the end of the frame (the rest of the derived creation step still runs on it).
template <class T>
void RegisterOrRemove(Engine::Handle<T>& instance, T& self) {
    if (instance != nullptr && instance.Get() != &self) {
        Engine::Object::Destroy(&self.GetGameObject());
        return;
    }
    instance = &self;
}

}  // namespace Detail

}  // namespace Zorel
