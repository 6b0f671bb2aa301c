// Component: behaviour attached to a game object. The runtime calls the lifecycle hooks below; the order
// is the one contract every game component relies on:
//
//   Awake       once, when the component is created on an object that is active in the hierarchy, or
//               when its object first becomes active. In a scene load, after every object of the scene
//               exists and its fields are set, in hierarchy order (parent before children, components in
//               order).
//   OnEnable    right after Awake, and whenever the component becomes active and enabled again.
//   Start       once, at the start of the first frame's update phase in which the component is active
//               and enabled (a component enabled later gets it on its next frame), before its first Update.
//   Update      every frame while active and enabled, in the order the components were created.
//   (update step: invoke-repeating calls, resumed task continuations, tweens)
//   LateUpdate  every frame after all Updates and the update step.
//   OnApplicationFocus(bool) / OnApplicationQuit  broadcast to active components.
//   OnDisable   whenever it stops being active and enabled, and before OnDestroy.
//   OnDestroy   once, when the object is really destroyed (end of frame, or a scene load), children
//               before parents; only for components that were awoken.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "engine/core/Object.h"

namespace Engine {

class GameObject;
class Transform;
class CancellationToken;

class Component : public Object {
  public:
    Component() = default;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return _activeAndEnabled; }

    template <class T>
    T* GetComponent() const;

    /// A token that is cancelled when this component is destroyed; routines of the component pass it to
    /// their waits so that they end instead of touching a destroyed object.
    CancellationToken DestroyToken();

    /// Calls `method` after `delay` seconds of game time, then every `period` seconds, until the component
    /// is destroyed or CancelInvoke is called.
    void InvokeRepeating(std::function<void()> method, float delay, float period);
    void CancelInvoke();

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base Update and LateUpdate take a component out of the per-frame lists the first time they run,
    // so components that do not override them cost nothing per frame.
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class GameObject;
    friend class Runtime;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _activeAndEnabled = false;
    bool _awoken = false;
    bool _started = false;
    bool _startQueued = false;
    bool _noUpdate = false;
    bool _noLateUpdate = false;
    std::size_t _updateSlot = SIZE_MAX;
    std::size_t _lateUpdateSlot = SIZE_MAX;
};

}  // namespace Engine
