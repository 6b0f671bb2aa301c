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
    // A move that goes nowhere (the release's own position, a touch held still) is no drag: reported as
    // one, it would tell the receivers the turn had stopped, and a fling would never coast.
    if (position == last) return;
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
    _frame.Holding = std::any_of(_pointers.begin(), _pointers.end(),
                                 [](const Pointer& p) { return p.Dragging && !p.Spent; });
    return std::exchange(_frame, FrameGestures{});
}

}  // namespace Engine
