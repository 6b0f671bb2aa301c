// A scene singleton that creates itself on first use, on a new object named after the type. Whether the
// created object survives a scene load is the service's own choice.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeName.h"
#include "engine/core/WorldLocal.h"
#include "game/services/SingletonRegistration.h"

namespace Zorel {

template <class T>
class MonoCreatableSingleton : public Engine::Component {
  public:
    static T* Instance() {
        if (*_instance == nullptr) *_instance = Engine::FindObjectOfType<T>();
        if (*_instance == nullptr) {
            Engine::GameObject* object = Engine::GameObject::Create(Engine::ShortTypeName<T>());
            // Attaching to an active object runs the creation step now, which registers the component.
            *_instance = object->AddComponent<T>();
        }
        return _instance->Get();
    }

  protected:
    void Awake() override { Detail::RegisterOrRemove(*_instance, static_cast<T&>(*this)); }

    static inline Engine::WorldLocal<Engine::Handle<T>> _instance;
};

}  // namespace Zorel
