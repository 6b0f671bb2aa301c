// A plain lookup of a scene's service, for services that manage their own duplicates: no creation step,
// no message when absent.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Find.h"
#include "engine/core/WorldLocal.h"

template <class T>
class LookupSingleton : public Engine::Component {
  public:
    static T* Instance() {
        if (*_instance == nullptr) *_instance = Engine::FindObjectOfType<T>();
        return _instance->Get();
    }

  protected:
    static inline Engine::WorldLocal<Engine::Handle<T>> _instance;
};
