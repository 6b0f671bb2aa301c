// RuntimeService: an engine subsystem that lives as long as the runtime and takes part in the update step
// (tweens, HTTP polling, audio). Services are created on first use through Runtime::Service<T>() and run
// in ascending UpdateOrder after the task continuations.
#pragma once

namespace Engine {

class Component;

class RuntimeService {
  public:
    virtual ~RuntimeService() = default;
    virtual int UpdateOrder() const { return 0; }
    virtual void UpdateStep() {}
    /// The app gained or lost focus (after the components heard of it).
    virtual void OnFocus(bool /*hasFocus*/) {}
    /// The quit step (after the components' OnApplicationQuit).
    virtual void OnQuit() {}
    /// Called before the runtime tears its scenes down.
    virtual void Shutdown() {}
    /// True when the service keeps lists of components and wants OnComponentActive (asked once, when
    /// the runtime adopts it): the others cost nothing per enable.
    virtual bool WatchesComponents() const { return false; }
    /// `component` became active and enabled (after its OnEnable), or stopped being so (before its
    /// OnDisable).
    virtual void OnComponentActive(Component& /*component*/, bool /*active*/) {}
};

}  // namespace Engine
