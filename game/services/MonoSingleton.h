// A scene singleton that the scene must contain: one instance lives in the running scene and any code
// reaches it through the static Instance. A missing one is logged as an error at every access. The cache
// is a handle, so a service the engine has destroyed (at a scene load, say) reads as absent and the next
// access finds its successor. See also MonoCreatableSingleton and LookupSingleton.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/core/WorldLocal.h"
#include "game/services/SingletonRegistration.h"

namespace Zorel {

template <class T>
class MonoSingleton : public Engine::Component {
  public:
    static T* Instance() {
        if (*_instance == nullptr) *_instance = Engine::FindObjectOfType<T>();
        if (*_instance == nullptr)
            Engine::Log::Error(Engine::ShortTypeName<T>() +
                               " is not found in scene. Please add ZInstance typed object to scene.");
        return _instance->Get();
    }
    /// The instance, or nullptr without a message: for optional touches that do without the service.
    static T* InstanceIfPresent() {
        if (*_instance == nullptr) *_instance = Engine::FindObjectOfType<T>();
        return _instance->Get();
    }

  protected:
    void Awake() override { Detail::RegisterOrRemove(*_instance, static_cast<T&>(*this)); }

    static inline Engine::WorldLocal<Engine::Handle<T>> _instance;
};

}  // namespace Zorel
