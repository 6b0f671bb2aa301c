// Runtime: one running world — the loaded scenes, the frame clock, the per-frame lists of components, the
// end-of-frame destruction queue, the task scheduler and the engine services. Exactly one is current at a
// time; the static facades (Time, SceneManager, Find..., TaskScheduler::Current) read it. Tests make one
// per test, so nothing leaks from one world into the next.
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
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RuntimeService.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/task/TaskScheduler.h"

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
    bool IsRunningFrames() const { return _framesRun > 0 && !_tearingDown; }

    TimeState& GetTime() { return _time; }
    int TargetFrameRate = -1;
    TaskScheduler& Tasks() { return *_tasks; }

    template <class T>
    T& Service() {
        auto it = _services.find(typeid(T));
        if (it == _services.end()) {
            auto service = std::make_unique<T>();
            T* raw = service.get();
            _services.emplace(typeid(T), std::move(service));
            _orderedServices.push_back(raw);
            std::stable_sort(_orderedServices.begin(), _orderedServices.end(),
                             [](auto* a, auto* b) { return a->UpdateOrder() < b->UpdateOrder(); });
            return *raw;
        }
        return static_cast<T&>(*it->second);
    }

    // --- scenes ----------------------------------------------------------------------------------
    void SetSceneSource(SceneSource* source) { _sceneSource = source; }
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
    template <class F>
    void Broadcast(F&& call);

    TimeState _time;
    std::unique_ptr<TaskScheduler> _tasks;
    std::unordered_map<std::type_index, std::unique_ptr<RuntimeService>> _services;
    std::vector<RuntimeService*> _orderedServices;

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
