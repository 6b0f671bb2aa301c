// Input: the per-runtime queue and recogniser, the frame's routing, and the receiver registries.
#include "engine/input/Input.h"

#include <algorithm>
#include <memory>
#include <utility>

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
    // Shared, so that a tap's calls hold their handlers without copying them (a handler may change the
    // registry).
    std::vector<std::shared_ptr<const Entry<TapReceivers::Handler>>> Taps;
    std::vector<Entry<DragReceivers::Handler>> Drags;
    GestureSettings Settings;
    GestureRecognizer Recognizer{Settings};
    std::vector<PointerEvent> Queue;
    std::vector<PointerEvent> Feeding;  // the queue being fed, traded with Queue so both keep capacity
    // What tap delivery calls on an object, kept so that a tap allocates nothing.
    std::vector<std::pair<Component*, std::shared_ptr<const Entry<TapReceivers::Handler>>>> TapCalls;
    float WheelSteps = 0.0f;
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
        WheelSteps = 0.0f;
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

std::vector<std::shared_ptr<const Entry<TapReceivers::Handler>>>& TapList() {
    return Service().Taps;
}

std::vector<Entry<DragReceivers::Handler>>& DragList() {
    return Service().Drags;
}

/// False when the tap landed on nothing that takes taps.
bool RouteTap(glm::vec2 point) {
    if (UI::UIInput::Tap(point)) return true;
    auto* camera = ActiveCamera();
    if (!camera) return false;
    glm::vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    auto hit = Physics::Raycast(ScreenPointToRay(*camera, point, screen));
    return hit && TapReceivers::Deliver(hit->Collider->GetGameObject());
}

void Zoom(float factor, const GestureSettings& s) {
    auto* camera = ActiveCamera();
    if (!camera || factor <= 0.0f) return;
    // An authored view outside the limits is left where it is rather than snapped into them.
    float lo = std::min(s.MinFieldOfView, camera->FieldOfView);
    float hi = std::max(s.MaxFieldOfView, camera->FieldOfView);
    camera->FieldOfView = std::clamp(camera->FieldOfView / factor, lo, hi);
}

}  // namespace

void Input::PointerDown(int id, glm::vec2 pixel) {
    Push({PointerPhase::Down, id, pixel});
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
    Service().WheelSteps += steps;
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
    s.Feeding.clear();
    s.Feeding.swap(s.Queue);
    s.Recognizer.SetPixelRatio(Screen::PixelRatio());
    for (const auto& event : s.Feeding) s.Recognizer.Feed(event, now);
    if (s.WheelSteps != 0.0f) s.Recognizer.Wheel(std::exchange(s.WheelSteps, 0.0f));
    FrameGestures& frame = s.Last;
    s.Recognizer.TakeFrame(frame);
    for (auto point : frame.Taps)
        if (!RouteTap(point)) frame.EmptyTaps.push_back(point);
    if (frame.Dragged) DragReceivers::Deliver(frame.Drag);
    if (frame.Zoom != 1.0f) Zoom(frame.Zoom, s.Settings);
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
    std::erase_if(TapList(), [&](const auto& e) { return e->Type == type; });
    TapList().push_back(
        std::make_shared<const Entry<Handler>>(Entry<Handler>{type, std::move(handler), std::move(is)}));
}
void TapReceivers::Unregister(std::type_index type) {
    std::erase_if(TapList(), [&](const auto& e) { return e->Type == type; });
}
void TapReceivers::Clear() {
    TapList().clear();
}

bool TapReceivers::Deliver(GameObject& hit) {
    auto& entries = TapList();
    auto& calls = Service().TapCalls;
    for (GameObject* at = &hit; at; at = at->Parent()) {
        calls.clear();
        for (auto& component : at->Components()) {
            if (!component->IsActiveAndEnabled()) continue;
            for (auto& e : entries)
                if (e->Is(*component)) calls.emplace_back(component.get(), e);
        }
        if (calls.empty()) continue;
        // Destruction is deferred to the end of the frame, so the components outlive these calls; the
        // calls hold their entries, which a handler may take out of the registry. A tap never delivers
        // another, so the kept list is not in use twice.
        for (std::size_t i = 0; i < calls.size(); ++i) calls[i].second->Handler(*calls[i].first);
        calls.clear();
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
