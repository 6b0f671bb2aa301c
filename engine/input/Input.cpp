// Input: the per-runtime queue and recogniser, the frame's routing, and the receiver registries.
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include <boost/container/small_vector.hpp>
#include <boost/unordered/unordered_flat_map.hpp>
#include <glm/geometric.hpp>

#include "engine/core/EnabledList.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/gfx/CameraProjection.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UIInput.h"

namespace Engine {

namespace {

/// One registered component type: its handler, and its components that are active and enabled now.
template <class HandlerT>
struct Receiver {
    std::type_index Type;
    HandlerT Handler;
    std::function<bool(const Component&)> Is;
    std::vector<Component*> Items;  // in the order they were enabled
};

/// The receivers of one kind (taps or drags), kept up to date as components are enabled and disabled,
/// so that routing neither walks the world nor tests a component's type.
template <class HandlerT>
class Registry {
  public:
    using Entry = Receiver<HandlerT>;
    using Matches = boost::container::small_vector<std::shared_ptr<Entry>, 4>;

    // Room for every component type of the game and every component enabled at once, so that a panel
    // shown in play (new types, new receivers) allocates nothing here.
    Registry() { _byType.reserve(256); }

    void Put(std::type_index type, HandlerT handler, std::function<bool(const Component&)> is) {
        Remove(type);
        auto entry = std::make_shared<Entry>(Entry{type, std::move(handler), std::move(is), {}});
        entry->Items.reserve(256);
        // The components already enabled before the registration: found once, here.
        for (auto* scene : Runtime::Current().Scenes())
            for (auto& root : scene->Roots())
                root->Walk(false, [&](const GameObject& go) {
                    for (auto& component : go.Components())
                        if (component->IsActiveAndEnabled() && entry->Is(*component))
                            entry->Items.push_back(component.get());
                });
        _entries.push_back(std::move(entry));
        _byType.clear();
    }
    void Remove(std::type_index type) {
        if (std::erase_if(_entries, [&](const auto& e) { return e->Type == type; }) > 0) _byType.clear();
    }
    void Clear() {
        _entries.clear();
        _byType.clear();
    }
    bool Empty() const { return _entries.empty(); }
    const std::vector<std::shared_ptr<Entry>>& Entries() const { return _entries; }

    /// The receivers whose type `component` is (its own type or a base), worked out once per dynamic type.
    const Matches& Of(const Component& component) {
        auto [it, fresh] = _byType.try_emplace(typeid(component));
        if (fresh)
            for (auto& e : _entries)
                if (e->Is(component)) it->second.push_back(e);
        return it->second;
    }

    void Changed(Component& component, bool active) {
        if (_entries.empty()) return;
        for (auto& e : Of(component)) {
            auto& items = e->Items;
            auto at = std::find(items.begin(), items.end(), &component);
            if (active && at == items.end()) items.push_back(&component);
            if (!active && at != items.end()) items.erase(at);
        }
    }

  private:
    std::vector<std::shared_ptr<Entry>> _entries;  // in registration order
    boost::unordered_flat_map<std::type_index, Matches, std::hash<std::type_index>> _byType;
};

using TapCall = std::pair<Component*, std::shared_ptr<Receiver<TapReceivers::Handler>>>;
using DragCall = std::pair<Component*, std::shared_ptr<Receiver<DragReceivers::Handler>>>;

class InputService final : public RuntimeService {
  public:
    // The receivers the game registered with this world.
    Registry<TapReceivers::Handler> Taps;
    Registry<DragReceivers::Handler> Drags;
    // The tap and drag deliveries' calls, their capacity kept from frame to frame.
    std::vector<TapCall> TapCalls;
    std::vector<DragCall> DragCalls;
    GestureSettings Settings;
    GestureRecognizer Recognizer{Settings};
    std::vector<PointerEvent> Queue;
    std::vector<PointerEvent> Feeding;  // the frame's events, swapped with Queue: both keep their capacity
    struct WheelTurn {
        float Steps;
        std::optional<glm::vec2> At;
    };
    std::vector<WheelTurn> Wheels;
    FrameGestures Last;

    InputService() {
        // Room for a frame's pointer events and taps, so that play allocates nothing for them.
        Queue.reserve(64);
        Feeding.reserve(64);
        TapCalls.reserve(8);
        Last.Taps.reserve(10);
        Last.EmptyTaps.reserve(10);
    }

    void OnFocus(bool hasFocus) override {
        // Pointers held while the app lost focus never see their release; drop them.
        if (hasFocus) return;
        Queue.clear();
        Wheels.clear();
        Recognizer = GestureRecognizer{Settings};
    }
    bool WatchesComponents() const override { return true; }
    void OnComponentActive(Component& component, bool active) override {
        Taps.Changed(component, active);
        Drags.Changed(component, active);
    }
};

InputService& Service() {
    return Runtime::Current().Service<InputService>();
}

glm::vec2 ScreenSize() {
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// How far `point` lies from where the box is seen: the outline of a box is the convex hull of its
// projected corners. Nothing when a corner lies behind the camera.
std::optional<float> ScreenDistance(const Camera& camera, const BoxCollider& box, glm::vec2 point,
                                    glm::vec2 screen) {
    const auto& t = box.GetGameObject().GetTransform();
    std::array<glm::vec2, 8> seen;
    for (int k = 0; k < 8; ++k) {
        glm::vec3 corner((k & 1) ? 0.5f : -0.5f, (k & 2) ? 0.5f : -0.5f, (k & 4) ? 0.5f : -0.5f);
        auto at = WorldToScreenPoint(camera, t.TransformPoint(box.Center + corner * box.Size), screen);
        if (!at) return std::nullopt;
        seen[static_cast<std::size_t>(k)] = *at;
    }
    std::sort(seen.begin(), seen.end(),
              [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Andrew's monotone chain: the lower hull, then the upper, counter-clockwise in y-up terms.
    std::array<glm::vec2, 17> hull;
    std::size_t n = 0;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        while (n >= 2 && Cross(hull[n - 2], hull[n - 1], seen[i]) <= 0.0f) --n;
        hull[n++] = seen[i];
    }
    for (std::size_t i = seen.size() - 1, lower = n + 1; i-- > 0;) {
        while (n >= lower && Cross(hull[n - 2], hull[n - 1], seen[i]) <= 0.0f) --n;
        hull[n++] = seen[i];
    }
    --n;  // the last point is the first again
    if (n < 3) return std::nullopt;
    bool inside = true;
    float nearest = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec2 a = hull[i], b = hull[(i + 1) % n];
        if (Cross(a, b, point) < 0.0f) inside = false;
        glm::vec2 ab = b - a;
        float along = glm::dot(ab, ab) > 0.0f
                          ? std::clamp(glm::dot(point - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f)
                          : 0.0f;
        nearest = std::min(nearest, glm::distance(point, a + ab * along));
    }
    return inside ? 0.0f : nearest;
}

/// False when the tap landed on nothing that takes taps.
bool RouteTap(glm::vec2 point, const GestureSettings& settings) {
    if (UI::UIInput::Tap(point)) return true;
    auto* camera = ActiveCamera();
    if (!camera) return false;
    glm::vec2 screen = ScreenSize();
    if (auto hit = Physics::Raycast(ScreenPointToRay(*camera, point, screen)))
        return TapReceivers::Deliver(hit->Collider->GetGameObject());
    // Between two cubes, or just off the last one: the nearest object seen within reach takes it.
    float reach = settings.TapReachPixels * Screen::PixelRatio();
    std::vector<std::pair<float, BoxCollider*>> near;
    for (auto* box : FindObjectsOfType<BoxCollider>()) {
        if (!box->IsActiveAndEnabled()) continue;
        if (auto d = ScreenDistance(*camera, *box, point, screen); d && *d <= reach)
            near.emplace_back(*d, box);
    }
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [distance, box] : near)
        if (TapReceivers::Deliver(box->GetGameObject())) return true;
    return false;
}

void ApplyView(const FrameGestures& frame, const GestureSettings& s) {
    auto* camera = ActiveCamera();
    if (!camera) return;
    MoveView(*camera, frame.Zoom, frame.ViewFrom, frame.ViewTo, ScreenSize(), s.MinZoom, s.MaxZoom);
}

}  // namespace

void Input::PointerDown(int id, glm::vec2 pixel, bool pans) {
    Push({PointerPhase::Down, id, pixel, pans});
}
void Input::PointerMove(int id, glm::vec2 pixel) {
    Push({PointerPhase::Move, id, pixel});
}
void Input::PointerUp(int id, glm::vec2 pixel) {
    Push({PointerPhase::Up, id, pixel});
}
void Input::PointerCancel(int id) {
    Push({PointerPhase::Cancel, id, {}});
}
void Input::Push(const PointerEvent& event) {
    Service().Queue.push_back(event);
}
void Input::Wheel(float steps) {
    Service().Wheels.push_back({steps, std::nullopt});
}
void Input::Wheel(float steps, glm::vec2 at) {
    Service().Wheels.push_back({steps, at});
}

GestureSettings& Input::Settings() {
    return Service().Settings;
}
const FrameGestures& Input::LastFrame() {
    return Service().Last;
}

const FrameGestures& Input::RunInputPhase() {
    auto& s = Service();
    double now = Time::UnscaledTimeSinceStart();
    // Events pushed while this frame's are fed (a handler's) wait for the next frame.
    s.Feeding.swap(s.Queue);
    s.Recognizer.SetPixelRatio(Screen::PixelRatio());
    for (const auto& event : s.Feeding) s.Recognizer.Feed(event, now);
    s.Feeding.clear();
    for (const auto& wheel : s.Wheels)
        if (wheel.Steps != 0.0f) s.Recognizer.Wheel(wheel.Steps, wheel.At.value_or(ScreenSize() * 0.5f));
    s.Wheels.clear();
    FrameGestures& frame = s.Last;
    s.Recognizer.TakeFrame(frame);
    for (auto point : frame.Taps)
        if (!RouteTap(point, s.Settings)) frame.EmptyTaps.push_back(point);
    if (frame.Dragged) DragReceivers::Deliver(frame.Drag);
    if (frame.ViewMoved) ApplyView(frame, s.Settings);
    return frame;
}

void Input::Install(Runtime& rt, std::function<void()> platformPoll) {
    rt.InputPhase = [poll = std::move(platformPoll)] {
        if (poll) poll();
        RunInputPhase();
    };
}

// --- receivers --------------------------------------------------------------------------------------

void TapReceivers::Register(std::type_index type, Handler handler, std::function<bool(const Component&)> is) {
    Service().Taps.Put(type, std::move(handler), std::move(is));
}
void TapReceivers::Unregister(std::type_index type) {
    Service().Taps.Remove(type);
}
void TapReceivers::Clear() {
    Service().Taps.Clear();
}

bool TapReceivers::Deliver(GameObject& hit) {
    auto& s = Service();
    auto& taps = s.Taps;
    if (taps.Empty()) return false;
    // Borrow the kept buffer, as the drag delivery does: a handler's own tap gets a fresh one.
    auto calls = std::exchange(s.TapCalls, {});
    calls.clear();
    bool delivered = false;
    for (GameObject* at = &hit; at && !delivered; at = at->Parent()) {
        for (auto& component : at->Components()) {
            if (!component->IsActiveAndEnabled()) continue;
            for (auto& e : taps.Of(*component)) calls.emplace_back(component.get(), e);
        }
        if (calls.empty()) continue;
        // The calls hold their receivers, so a handler may change the registry. Destruction is deferred
        // to the end of the frame, so the components outlive these calls.
        for (auto& [component, receiver] : calls) receiver->Handler(*component);
        delivered = true;
    }
    calls.clear();
    s.TapCalls = std::move(calls);
    return delivered;
}

void DragReceivers::Register(std::type_index type, Handler handler,
                             std::function<bool(const Component&)> is) {
    Service().Drags.Put(type, std::move(handler), std::move(is));
}
void DragReceivers::Unregister(std::type_index type) {
    Service().Drags.Remove(type);
}
void DragReceivers::Clear() {
    Service().Drags.Clear();
}

void DragReceivers::Deliver(glm::vec2 delta) {
    auto& s = Service();
    if (s.Drags.Empty()) return;
    // Borrow the kept buffer: a handler that delivers a drag of its own gets a fresh one.
    auto calls = std::exchange(s.DragCalls, {});
    calls.clear();
    for (auto& e : s.Drags.Entries()) {
        // In hierarchy order, as a walk of the scenes would meet them.
        auto first = calls.size();
        for (auto* component : e->Items) calls.emplace_back(component, e);
        std::sort(calls.begin() + static_cast<std::ptrdiff_t>(first), calls.end(),
                  [](const auto& a, const auto& b) {
                      return HierarchyBefore(a.first->GetGameObject(), b.first->GetGameObject());
                  });
    }
    for (auto& [component, receiver] : calls) receiver->Handler(*component, delta);
    calls.clear();
    s.DragCalls = std::move(calls);
}

}  // namespace Engine
