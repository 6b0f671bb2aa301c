// Runtime: one running world — the loaded scenes, the frame clock, the per-frame lists of components, the
// end-of-frame destruction queue, and every service of the world: the task scheduler, the asset source,
// the audio, haptic and publisher backends, the preferences, the random generator, each made on first use
// (Service<T>) or installed by the host. Exactly one is current at a time; the static facades (Time,
// SceneManager, Find..., Audio, Preferences, Random, ...) read it. A test makes a fresh one and finds
// nothing of the world before it, so it resets nothing.
//
// One frame, in this order (Frame):
//   1. clock: unscaled delta = real frame time, delta = real frame time x time scale
//   2. input phase (host callback)
//   3. Start for components that became active and enabled since the last frame, then every Update
//   4. update step: invoke-repeating calls, task continuations, services (tweens, ...)
//   5. every LateUpdate
//   6. render phase (host callback)
//   7. end-of-frame destruction, then a requested scene load
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RuntimeService.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace Engine {

class Runtime {
  public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

    // --- frame loop -------------------------------------------------------------------------------
    void Frame(double realDeltaSeconds);
    std::function<void()> InputPhase;
    std::function<void()> RenderPhase;

    /// The app gained or lost focus: OnApplicationFocus goes to every active component.
    void SetFocus(bool hasFocus);
    bool HasFocus() const { return _hasFocus; }
    /// The quit step: OnApplicationQuit goes to every active component (once).
    void RunQuitStep();
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    /// Play mode: from the first scene load (the hosts build the boot scene before their first frame)
    /// until the runtime tears down.
    bool IsRunningFrames() const { return (_framesRun > 0 || _sceneLoadCount > 0) && !_tearingDown; }

    TimeState& GetTime() { return _time; }
    int TargetFrameRate = -1;

    /// The world's service of type T, made on first use (from the runtime when T takes one).
    template <class T>
    T& Service() {
        if (auto* found = FindService<T>()) return *found;
        std::unique_ptr<T> service;
        if constexpr (std::is_constructible_v<T, Runtime&>)
            service = std::make_unique<T>(*this);
        else
            service = std::make_unique<T>();
        T* raw = service.get();
        Adopt(typeid(T), std::move(service));
        return *raw;
    }
    /// The service of type T if the world has made one, else nullptr (never makes one).
    template <class T>
    T* FindService() const {
        auto it = _services.find(typeid(T));
        return it == _services.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // --- world-local values (WorldLocal) --------------------------------------------------------
    struct LocalValue {
        virtual ~LocalValue() = default;
    };
    /// A fresh slot index for a WorldLocal; the same index names that value in every world.
    static std::size_t NewLocalSlot();
    LocalValue*& LocalSlot(std::size_t slot) {
        if (slot >= _localView.size()) _localView.resize(slot + 1, nullptr);
        return _localView[slot];
    }
    LocalValue* AdoptLocal(std::size_t slot, std::unique_ptr<LocalValue> value) {
        LocalValue* raw = value.get();
        _locals.push_back(std::move(value));
        LocalSlot(slot) = raw;
        return raw;
    }

    // --- scenes ----------------------------------------------------------------------------------
    void SetSceneSource(SceneSource* source) { _sceneSource = source; }
    /// The world keeps the source (the host's scene library) as long as it lives.
    void SetSceneSource(std::unique_ptr<SceneSource> source) {
        _ownedSceneSource = std::move(source);
        _sceneSource = _ownedSceneSource.get();
    }
    SceneSource* GetSceneSource() const { return _sceneSource; }
    int SceneCount() const { return _sceneSource ? _sceneSource->SceneCount() : 0; }
    /// Replaces all loaded scenes with build scene `buildIndex` at the end of the current frame.
    void LoadScene(int buildIndex) { _pendingLoad = buildIndex; }
    /// Replaces all loaded scenes at once (start-up, tests).
    void LoadSceneNow(int buildIndex);
    /// Counts completed scene loads; awaiters use it to see that a load has happened.
    std::uint64_t SceneLoadCount() const { return _sceneLoadCount; }
    /// The scene new objects go to: the last loaded one (made on demand when none is loaded).
    Scene& ActiveScene();
    Scene& PersistentScene() { return *_persistent; }
    /// Loaded scenes in load order, then the persistent scene. Valid until the next call.
    const std::vector<Scene*>& Scenes() const;
    /// Keeps the object's root alive across scene loads.
    void DontDestroyOnLoad(GameObject& object);
    /// A name path from a scene root ("Levels/Level 2/Cube 7"), or "//Name" for the first object of that
    /// name in the loaded scenes, inactive ones included, in hierarchy order.
    GameObject* FindByPath(std::string_view path) const;

    // --- used by GameObject, Component, Object ---------------------------------------------------
    bool LifecycleSuspended() const { return _suspendLifecycle > 0; }
    void ActivateComponent(Component& component);
    void RefreshComponent(Component& component);
    void QueueDestroy(ObjectId id) { _destroyQueue.push_back(id); }
    void AddInvoke(Component& owner, std::function<void()> method, double delay, double period);
    void CancelInvokes(const Component& owner);
    /// Runs the lifecycle hooks of a freshly built tree (scene load, instantiation).
    void AwakeTree(GameObject& root);

    /// Holds lifecycle hooks back while a tree is assembled.
    class SuspendLifecycle {
      public:
        explicit SuspendLifecycle(Runtime& rt) : _rt(rt) { ++_rt._suspendLifecycle; }
        ~SuspendLifecycle() { --_rt._suspendLifecycle; }
        SuspendLifecycle(const SuspendLifecycle&) = delete;
        SuspendLifecycle& operator=(const SuspendLifecycle&) = delete;

      private:
        Runtime& _rt;
    };

  private:
    struct Invoke {
        ObjectId Owner;
        std::function<void()> Method;
        double Next;
        double Period;
        bool Cancelled = false;
    };

    void RunStarts();
    void RunUpdates(std::vector<Component*>& list, bool late);
    void RunInvokes();
    void FlushDestroy();
    void DestroyNow(Object& object);
    void TearDown(GameObject& object);
    void TearDownComponent(Component& component);
    void Unlist(Component& component);
    void Compact(std::vector<Component*>& list, bool late);
    void DestroyScene(Scene& scene);
    void Adopt(std::type_index type, std::unique_ptr<RuntimeService> service);
    void TellWatchers(Component& component, bool active);
    template <class F>
    void Broadcast(F&& call);

    TimeState _time;
    std::unordered_map<std::type_index, std::unique_ptr<RuntimeService>> _services;
    std::vector<RuntimeService*> _orderedServices;
    std::vector<RuntimeService*> _componentWatchers;
    std::vector<std::unique_ptr<LocalValue>> _locals;
    std::vector<LocalValue*> _localView;  // by slot

    std::unique_ptr<SceneSource> _ownedSceneSource;
    SceneSource* _sceneSource = nullptr;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _persistent;
    // What Scenes() hands out, filled again on each call: its capacity stays, so the per-frame finds and
    // the UI's hierarchy order allocate nothing. A nested call refills it with the same scenes.
    mutable std::vector<Scene*> _sceneList;
    int _pendingLoad = -1;
    std::uint64_t _sceneLoadCount = 0;

    std::vector<Component*> _updaters;
    std::vector<Component*> _lateUpdaters;
    std::size_t _updaterHoles = 0;
    std::size_t _lateUpdaterHoles = 0;
    std::vector<ObjectId> _pendingStarts;
    std::vector<ObjectId> _destroyQueue;
    std::vector<Invoke> _invokes;

    int _suspendLifecycle = 0;
    bool _hasFocus = true;
    bool _quitRequested = false;
    bool _quitStepRun = false;
    bool _tearingDown = false;
    std::int64_t _framesRun = 0;
    Runtime* _previous = nullptr;
};

}  // namespace Engine
