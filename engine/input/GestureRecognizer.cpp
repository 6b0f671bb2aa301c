#include "engine/input/GestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

namespace Engine {

GestureRecognizer::Pointer* GestureRecognizer::Find(int id) {
    auto it = std::find_if(_pointers.begin(), _pointers.end(), [id](const Pointer& p) { return p.Id == id; });
    return it == _pointers.end() ? nullptr : &*it;
}

float GestureRecognizer::PinchDistance() const {
    return _pointers.size() >= 2 ? glm::distance(_pointers[0].Last, _pointers[1].Last) : 0.0f;
}

void GestureRecognizer::Feed(const PointerEvent& event, double now) {
    switch (event.Phase) {
        case PointerPhase::Down:
            Down(event, now);
            break;
        case PointerPhase::Move:
            if (auto* p = Find(event.Id)) Move(*p, event.Position);
            break;
        case PointerPhase::Up:
            Up(event, now);
            break;
        case PointerPhase::Cancel:
            Remove(event.Id);
            break;
    }
}

void GestureRecognizer::Down(const PointerEvent& event, double now) {
    // A second down for a pointer we think is down means we missed its up: start it afresh, no gesture.
    Remove(event.Id);
    _pointers.push_back(Pointer{event.Id, event.Position, event.Position, now});
    if (_pointers.size() >= 2) {
        for (auto& p : _pointers) p.Spent = true;
        _pinchDistance = PinchDistance();
    }
}

void GestureRecognizer::Move(Pointer& pointer, glm::vec2 position) {
    bool pinching = _pointers.size() >= 2 && (&pointer == &_pointers[0] || &pointer == &_pointers[1]);
    glm::vec2 last = pointer.Last;
    pointer.Last = position;
    if (pinching) {
        float distance = PinchDistance();
        if (_pinchDistance > 0.0f && distance > 0.0f) _frame.Zoom *= distance / _pinchDistance;
        _pinchDistance = distance;
        return;
    }
    if (pointer.Spent) return;
    if (!pointer.Dragging) {
        if (glm::distance(position, pointer.Start) <= _settings->TapSlopPixels * _pixelRatio) return;
        pointer.Dragging = true;
        last = pointer.Start;
    }
    _frame.Drag += position - last;
    _frame.Dragged = true;
}

void GestureRecognizer::Up(const PointerEvent& event, double now) {
    auto* p = Find(event.Id);
    if (!p) return;
    Move(*p, event.Position);
    if (!p->Spent && !p->Dragging && now - p->DownAt <= _settings->TapMaxSeconds)
        _frame.Taps.push_back(p->Start);
    Remove(event.Id);
}

void GestureRecognizer::Remove(int id) {
    std::erase_if(_pointers, [id](const Pointer& p) { return p.Id == id; });
    _pinchDistance = PinchDistance();
}

void GestureRecognizer::Wheel(float steps) {
    _frame.Zoom *= std::pow(_settings->WheelZoomPerStep, steps);
}

FrameGestures GestureRecognizer::TakeFrame() {
    FrameGestures out;
    TakeFrame(out);
    return out;
}

void GestureRecognizer::TakeFrame(FrameGestures& into) {
    _frame.Holding = std::any_of(_pointers.begin(), _pointers.end(),
                                 [](const Pointer& p) { return p.Dragging && !p.Spent; });
    std::swap(into, _frame);
    // The lists go back empty with their capacity, for the next frame.
    auto taps = std::move(_frame.Taps), empty = std::move(_frame.EmptyTaps);
    taps.clear();
    empty.clear();
    _frame = FrameGestures{};
    _frame.Taps = std::move(taps);
    _frame.EmptyTaps = std::move(empty);
    into.EmptyTaps.clear();
}

}  // namespace Engine
