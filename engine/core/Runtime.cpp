#include "engine/core/Runtime.h"

#include <fmt/format.h>

#include <atomic>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

// The engine's one process-wide pointer: the static facades (Time, Find, Audio, Preferences, ...) must
// find the world without being handed it. Everything they reach hangs off that world.
Runtime*& CurrentRuntime() {
    static Runtime* current = nullptr;
    return current;
}

constexpr double INVOKE_EPSILON = 1e-6;

// Game code may dereference a destroyed handle inside a hook; that ends the hook, not the frame.
template <class F>
void Guarded(Component& c, const char* hook, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(fmt::format("{} of {} failed: {}", hook, c.Name(), e.what()));
    }
}

}  // namespace

Runtime::Runtime() : _persistent(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    // Room for every service up front: one made at its first use in play grows no list.
    _services.reserve(32);
    _orderedServices.reserve(32);
    _componentWatchers.reserve(8);
    _previous = CurrentRuntime();
    CurrentRuntime() = this;
}

Runtime::~Runtime() {
    _tearingDown = true;
    // In reverse update order, so the task scheduler (first to update) is last: the routines it unwinds
    // still find the other services, and all of them still find the objects they refer to.
    auto services = _orderedServices;
    for (auto it = services.rbegin(); it != services.rend(); ++it) (*it)->Shutdown();
    for (auto& scene : _scenes) DestroyScene(*scene);
    DestroyScene(*_persistent);
    FlushDestroy();
    _scenes.clear();
    // Newest first: a value made from another (a listener list holding a handle) goes before it.
    while (!_locals.empty()) _locals.pop_back();
    _localView.clear();
    _orderedServices.clear();
    _componentWatchers.clear();
    _services.clear();
    CurrentRuntime() = _previous;
}

std::size_t Runtime::NewLocalSlot() {
    // Process-wide, but only ever counts up: a slot is a name for a value, not the value.
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

Runtime& Runtime::Current() {
    ZOREL_ASSERT(CurrentRuntime() != nullptr, "no Runtime exists; create one before using the engine");
    return *CurrentRuntime();
}

bool Runtime::HasCurrent() {
    return CurrentRuntime() != nullptr;
}

// --- frame loop ---------------------------------------------------------------------------------------

void Runtime::Frame(double realDeltaSeconds) {
    ++_framesRun;
    _time.UnscaledDeltaTime = static_cast<float>(realDeltaSeconds);
    _time.DeltaTime = static_cast<float>(realDeltaSeconds * _time.TimeScale);
    _time.UnscaledTime += realDeltaSeconds;
    _time.Time += realDeltaSeconds * _time.TimeScale;
    ++_time.FrameCount;

    if (InputPhase) InputPhase();
    RunStarts();
    RunUpdates(_updaters, false);
    RunInvokes();
    // By index: a service's step may bring another service into being, which grows the list.
    for (std::size_t i = 0; i < _orderedServices.size(); ++i) _orderedServices[i]->UpdateStep();
    RunUpdates(_lateUpdaters, true);
    if (RenderPhase) RenderPhase();
    FlushDestroy();
    if (_pendingLoad >= 0) {
        int index = std::exchange(_pendingLoad, -1);
        LoadSceneNow(index);
        // What the new scene's creation steps destroyed (a duplicate singleton's object) goes with this
        // frame's end too, before it can start or update.
        FlushDestroy();
    }
    Compact(_updaters, false);
    Compact(_lateUpdaters, true);
}

void Runtime::RunStarts() {
    // Components that become ready during a Start are started in the same pass.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _pendingStarts.size(); ++i) {
        ObjectId id = _pendingStarts[i];
        auto* c = static_cast<Component*>(Object::Resolve(id));
        if (!c || c->_started) continue;
        if (!c->_activeAndEnabled) {
            _pendingStarts[kept++] = id;
            continue;
        }
        c->_started = true;
        c->_startQueued = false;
        Guarded(*c, "Start", [c] { c->Start(); });
    }
    _pendingStarts.resize(kept);
}

void Runtime::RunUpdates(std::vector<Component*>& list, bool late) {
    // Components added during this pass wait for their Start, so the count is taken once.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c || !c->_activeAndEnabled || !c->_started) continue;
        if (late) {
            Guarded(*c, "LateUpdate", [c] { c->LateUpdate(); });
            if (c->_noLateUpdate && list[i] == c) {
                list[i] = nullptr;
                c->_lateUpdateSlot = SIZE_MAX;
                ++_lateUpdaterHoles;
            }
        } else {
            Guarded(*c, "Update", [c] { c->Update(); });
            if (c->_noUpdate && list[i] == c) {
                list[i] = nullptr;
                c->_updateSlot = SIZE_MAX;
                ++_updaterHoles;
            }
        }
    }
}

void Runtime::Compact(std::vector<Component*>& list, bool late) {
    std::size_t& holes = late ? _lateUpdaterHoles : _updaterHoles;
    if (holes == 0) return;
    std::size_t kept = 0;
    for (auto* c : list) {
        if (!c) continue;
        (late ? c->_lateUpdateSlot : c->_updateSlot) = kept;
        list[kept++] = c;
    }
    list.resize(kept);
    holes = 0;
}

void Runtime::AddInvoke(Component& owner, std::function<void()> method, double delay, double period) {
    _invokes.push_back(Invoke{owner.Id(), std::move(method), _time.Time + delay, period});
}

void Runtime::CancelInvokes(const Component& owner) {
    for (auto& inv : _invokes)
        if (inv.Owner == owner.Id()) inv.Cancelled = true;
}

void Runtime::RunInvokes() {
    const std::size_t count = _invokes.size();
    bool anyGone = false;
    for (std::size_t i = 0; i < count; ++i) {
        auto* owner = static_cast<Component*>(Object::Resolve(_invokes[i].Owner));
        if (!owner || _invokes[i].Cancelled) {
            anyGone = true;
            continue;
        }
        // Catch up on every period that has passed, so long frames do not lose calls.
        while (!_invokes[i].Cancelled && _time.Time >= _invokes[i].Next - INVOKE_EPSILON) {
            if (_invokes[i].Period > 0.0) {
                _invokes[i].Next += _invokes[i].Period;
            } else {
                _invokes[i].Cancelled = true;
            }
            auto method = _invokes[i].Method;  // the call may add invokes and move the vector
            Guarded(*owner, "InvokeRepeating", method);
            if (!Object::Resolve(_invokes[i].Owner)) break;
        }
        if (_invokes[i].Cancelled) anyGone = true;
    }
    if (anyGone)
        std::erase_if(_invokes,
                      [](const Invoke& inv) { return inv.Cancelled || !Object::Resolve(inv.Owner); });
}

template <class F>
void Runtime::Broadcast(F&& call) {
    std::vector<Handle<Component>> targets;
    for (auto* scene : Scenes())
        for (auto& root : scene->Roots())
            root->Walk(false, [&](const GameObject& go) {
                for (auto& c : go.Components())
                    if (c->_activeAndEnabled) targets.emplace_back(c.get());
            });
    for (auto& h : targets)
        if (auto* c = h.Get()) call(*c);
}

void Runtime::SetFocus(bool hasFocus) {
    if (_hasFocus == hasFocus) return;
    _hasFocus = hasFocus;
    Broadcast([hasFocus](Component& c) {
        Guarded(c, "OnApplicationFocus", [&] { c.OnApplicationFocus(hasFocus); });
    });
    // The services listen for it: the audio output holds its sound while the app is away.
    for (auto* service : _orderedServices) service->OnFocus(hasFocus);
}

void Runtime::RunQuitStep() {
    if (_quitStepRun) return;
    _quitStepRun = true;
    Broadcast([](Component& c) { Guarded(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
    for (auto* service : _orderedServices) service->OnQuit();
}

void Runtime::Adopt(std::type_index type, std::unique_ptr<RuntimeService> service) {
    RuntimeService* raw = service.get();
    _services.emplace(type, std::move(service));
    _orderedServices.push_back(raw);
    if (raw->WatchesComponents()) _componentWatchers.push_back(raw);
    std::stable_sort(_orderedServices.begin(), _orderedServices.end(),
                     [](auto* a, auto* b) { return a->UpdateOrder() < b->UpdateOrder(); });
}

// --- lifecycle ----------------------------------------------------------------------------------------

void Runtime::ActivateComponent(Component& c) {
    if (!c._awoken) {
        c._awoken = true;
        c._updateSlot = _updaters.size();
        _updaters.push_back(&c);
        c._lateUpdateSlot = _lateUpdaters.size();
        _lateUpdaters.push_back(&c);
        Guarded(c, "Awake", [&] { c.Awake(); });
        if (!Object::Resolve(c.Id())) return;
    }
    RefreshComponent(c);
}

void Runtime::RefreshComponent(Component& c) {
    bool should = c._awoken && c._enabled && c._gameObject->ActiveInHierarchy() && !_tearingDown;
    if (should == c._activeAndEnabled) return;
    c._activeAndEnabled = should;
    if (should) {
        if (!c._started && !c._startQueued) {
            c._startQueued = true;
            _pendingStarts.push_back(c.Id());
        }
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
        // OnEnable may have disabled or destroyed it again: tell the watchers only what still holds.
        if (c._activeAndEnabled) TellWatchers(c, true);
    } else {
        TellWatchers(c, false);
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void Runtime::TellWatchers(Component& c, bool active) {
    for (std::size_t i = 0; i < _componentWatchers.size(); ++i)
        _componentWatchers[i]->OnComponentActive(c, active);
}

void Runtime::AwakeTree(GameObject& root) {
    if (!root.ActiveInHierarchy()) return;
    Handle<GameObject> alive(root);
    for (std::size_t i = 0; i < root._components.size(); ++i) {
        ActivateComponent(*root._components[i]);
        if (!alive) return;
    }
    // A child may leave its parent in its Awake (a service that moves to the scene root to persist): walk
    // the children as they were, so that its successor is not skipped.
    std::vector<Handle<GameObject>> children;
    children.reserve(root._children.size());
    for (auto& child : root._children) children.emplace_back(child.get());
    for (auto& child : children)
        if (child) AwakeTree(*child);
}

void Runtime::Unlist(Component& c) {
    if (c._updateSlot != SIZE_MAX) {
        _updaters[c._updateSlot] = nullptr;
        c._updateSlot = SIZE_MAX;
        ++_updaterHoles;
    }
    if (c._lateUpdateSlot != SIZE_MAX) {
        _lateUpdaters[c._lateUpdateSlot] = nullptr;
        c._lateUpdateSlot = SIZE_MAX;
        ++_lateUpdaterHoles;
    }
}

void Runtime::TearDownComponent(Component& c) {
    if (c._activeAndEnabled) {
        c._activeAndEnabled = false;
        TellWatchers(c, false);
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
    c._tornDown = true;  // cancels the component's destroy token
    if (c._awoken) {
        c._awoken = false;
        Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
    Unlist(c);
}

void Runtime::TearDown(GameObject& go) {
    // Children before parents, later siblings and components first: the reverse of creation.
    for (std::size_t i = go._children.size(); i-- > 0;)
        if (i < go._children.size()) TearDown(*go._children[i]);
    for (std::size_t i = go._components.size(); i-- > 0;)
        if (i < go._components.size()) TearDownComponent(*go._components[i]);
}

void Runtime::DestroyNow(Object& object) {
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        TearDown(*go);
        std::unique_ptr<GameObject> owned;
        if (auto* parent = go->_parent) {
            auto& siblings = parent->_children;
            auto it = std::find_if(siblings.begin(), siblings.end(), [go](auto& c) { return c.get() == go; });
            if (it != siblings.end()) {
                owned = std::move(*it);
                siblings.erase(it);
            }
        } else if (go->_scene) {
            owned = go->_scene->ReleaseRoot(go);
        }
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        TearDownComponent(*c);
        auto& list = c->_gameObject->_components;
        auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
        if (it != list.end()) list.erase(it);
    }
}

void Runtime::FlushDestroy() {
    // Hooks that run here may queue more; they are destroyed in the same flush.
    for (std::size_t i = 0; i < _destroyQueue.size(); ++i) {
        if (auto* object = Object::Resolve(_destroyQueue[i])) DestroyNow(*object);
    }
    _destroyQueue.clear();
}

// --- scenes -------------------------------------------------------------------------------------------

void Runtime::DestroyScene(Scene& scene) {
    for (std::size_t i = scene._roots.size(); i-- > 0;)
        if (i < scene._roots.size()) TearDown(*scene._roots[i]);
    // Objects a hook moved to the persistent scene while unloading survive; the rest go now.
    auto roots = std::move(scene._roots);
    scene._roots.clear();
    roots.clear();
}

void Runtime::LoadSceneNow(int buildIndex) {
    ZOREL_ASSERT(_sceneSource != nullptr, "LoadScene needs a scene source");
    ZOREL_ASSERT(buildIndex >= 0 && buildIndex < _sceneSource->SceneCount(), "scene index outside the build");
    for (auto& scene : _scenes) DestroyScene(*scene);
    FlushDestroy();
    _scenes.clear();
    auto scene = std::make_unique<Scene>(_sceneSource->SceneName(buildIndex), buildIndex);
    Scene* raw = scene.get();
    _scenes.push_back(std::move(scene));
    {
        SuspendLifecycle hold(*this);
        _sceneSource->Build(buildIndex, *raw);
    }
    ++_sceneLoadCount;
    // A root may leave the scene in its Awake (made persistent) or be destroyed: walk the roots as built,
    // so that the one after it is still woken.
    std::vector<Handle<GameObject>> roots;
    roots.reserve(raw->_roots.size());
    for (auto& root : raw->_roots) roots.emplace_back(root.get());
    for (auto& root : roots)
        if (root) AwakeTree(*root);
}

Scene& Runtime::ActiveScene() {
    if (_scenes.empty()) _scenes.push_back(std::make_unique<Scene>("Untitled", -1));
    return *_scenes.back();
}

const std::vector<Scene*>& Runtime::Scenes() const {
    _sceneList.clear();
    for (auto& s : _scenes) _sceneList.push_back(s.get());
    _sceneList.push_back(_persistent.get());
    return _sceneList;
}

void Runtime::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.Root();
    if (root._scene == _persistent.get()) return;
    auto owned = root._scene->ReleaseRoot(&root);
    _persistent->AdoptRoot(std::move(owned));
}

GameObject* Runtime::FindByPath(std::string_view path) const {
    if (path.starts_with("//")) {
        auto name = path.substr(2);
        for (auto* scene : Scenes())
            if (auto* found = scene->FindByName(name)) return found;
        return nullptr;
    }
    for (auto* scene : Scenes())
        if (auto* found = scene->Find(path)) return found;
    return nullptr;
}

}  // namespace Engine
