// Input: the per-runtime queue and recogniser, the frame's routing, and the receiver registries.
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include <glm/geometric.hpp>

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

template <class HandlerT>
struct Entry {
    std::type_index Type;
    HandlerT Handler;
    std::function<bool(const Component&)> Is;
};

class InputService final : public RuntimeService {
  public:
    // The receivers the game registered with this world.
    std::vector<Entry<TapReceivers::Handler>> Taps;
    std::vector<Entry<DragReceivers::Handler>> Drags;
    GestureSettings Settings;
    GestureRecognizer Recognizer{Settings};
    std::vector<PointerEvent> Queue;
    struct WheelTurn {
        float Steps;
        std::optional<glm::vec2> At;
    };
    std::vector<WheelTurn> Wheels;
    FrameGestures Last;

    void OnFocus(bool hasFocus) override {
        // Pointers held while the app lost focus never see their release; drop them.
        if (hasFocus) return;
        Queue.clear();
        Wheels.clear();
        Recognizer = GestureRecognizer{Settings};
    }
};

InputService& Service() {
    return Runtime::Current().Service<InputService>();
}

template <class HandlerT>
void Put(std::vector<Entry<HandlerT>>& list, std::type_index type, HandlerT handler,
         std::function<bool(const Component&)> is) {
    std::erase_if(list, [&](const auto& e) { return e.Type == type; });
    list.push_back(Entry<HandlerT>{type, std::move(handler), std::move(is)});
}

std::vector<Entry<TapReceivers::Handler>>& TapList() {
    return Service().Taps;
}

std::vector<Entry<DragReceivers::Handler>>& DragList() {
    return Service().Drags;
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

FrameGestures Input::RunInputPhase() {
    auto& s = Service();
    double now = Time::UnscaledTimeSinceStart();
    auto queue = std::exchange(s.Queue, {});
    s.Recognizer.SetPixelRatio(Screen::PixelRatio());
    for (const auto& event : queue) s.Recognizer.Feed(event, now);
    for (const auto& wheel : std::exchange(s.Wheels, {}))
        if (wheel.Steps != 0.0f) s.Recognizer.Wheel(wheel.Steps, wheel.At.value_or(ScreenSize() * 0.5f));
    FrameGestures frame = s.Recognizer.TakeFrame();
    for (auto point : frame.Taps)
        if (!RouteTap(point, s.Settings)) frame.EmptyTaps.push_back(point);
    if (frame.Dragged) DragReceivers::Deliver(frame.Drag);
    if (frame.ViewMoved) ApplyView(frame, s.Settings);
    s.Last = frame;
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
    Put(TapList(), type, std::move(handler), std::move(is));
}
void TapReceivers::Unregister(std::type_index type) {
    std::erase_if(TapList(), [&](const auto& e) { return e.Type == type; });
}
void TapReceivers::Clear() {
    TapList().clear();
}

bool TapReceivers::Deliver(GameObject& hit) {
    auto entries = TapList();  // a handler may change the registry
    for (GameObject* at = &hit; at; at = at->Parent()) {
        std::vector<std::pair<Component*, const TapReceivers::Handler*>> calls;
        for (auto& component : at->Components()) {
            if (!component->IsActiveAndEnabled()) continue;
            for (auto& e : entries)
                if (e.Is(*component)) calls.emplace_back(component.get(), &e.Handler);
        }
        if (calls.empty()) continue;
        // Destruction is deferred to the end of the frame, so the components outlive these calls.
        for (auto& [component, handler] : calls) (*handler)(*component);
        return true;
    }
    return false;
}

void DragReceivers::Register(std::type_index type, Handler handler,
                             std::function<bool(const Component&)> is) {
    Put(DragList(), type, std::move(handler), std::move(is));
}
void DragReceivers::Unregister(std::type_index type) {
    std::erase_if(DragList(), [&](const auto& e) { return e.Type == type; });
}
void DragReceivers::Clear() {
    DragList().clear();
}

void DragReceivers::Deliver(glm::vec2 delta) {
    auto entries = DragList();
    if (entries.empty()) return;
    std::vector<std::pair<Component*, const DragReceivers::Handler*>> calls;
    for (auto* scene : Runtime::Current().Scenes())
        for (auto& root : scene->Roots())
            root->Walk(false, [&](const GameObject& go) {
                for (auto& component : go.Components()) {
                    if (!component->IsActiveAndEnabled()) continue;
                    for (auto& e : entries)
                        if (e.Is(*component)) calls.emplace_back(component.get(), &e.Handler);
                }
            });
    for (auto& [component, handler] : calls) (*handler)(*component, delta);
}

}  // namespace Engine
