/*
 * Turns pointer events and wheel steps into one FrameGestures per frame: taps, a drag, and a view
 * change made of zoom and pan. Feed sends panning pointers straight to MoveView and the others
 * through Down, Move, Up and Remove; results gather in _frame until TakeFrame hands them out.
 * Tracked pointers outlive the frame. The first two in _pointers form the pinch, and
 * _pinchDistance holds their last gap.
 */
#include "engine/input/GestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

namespace Engine {

// The result points into _pointers, so it is valid only until a pointer is added or removed.
GestureRecognizer::Pointer* GestureRecognizer::Find(int id) {
    auto it = std::find_if(_pointers.begin(), _pointers.end(), [id](const Pointer& p) { return p.Id == id; });
    return it == _pointers.end() ? nullptr : &*it;
}

float GestureRecognizer::PinchDistance() const {
    return _pointers.size() >= 2 ? glm::distance(_pointers[0].Last, _pointers[1].Last) : 0.0f;
}

glm::vec2 GestureRecognizer::PinchMidpoint() const {
    return _pointers.size() >= 2 ? (_pointers[0].Last + _pointers[1].Last) * 0.5f : glm::vec2(0.0f);
}

void GestureRecognizer::MoveView(float zoom, glm::vec2 from, glm::vec2 to) {
    // x -> zoom (x - from) + to after the frame's x -> Zoom (x - ViewFrom) + ViewTo is
    // x -> Zoom zoom (x - ViewFrom) + to + zoom (ViewTo - from).
    if (!_frame.ViewMoved) {
        _frame.ViewFrom = from;
        _frame.ViewTo = to;
        _frame.Zoom = zoom;
        _frame.ViewMoved = true;
        return;
    }
    // In one dimension, zooming by 2 about 100 and then panning from 100 to 110 gives ViewFrom
    // 100, ViewTo 110, Zoom 2: a point at 150 goes to 200, then 210, and 2 * (150 - 100) + 110 is
    // 210 too.
    _frame.ViewTo = to + zoom * (_frame.ViewTo - from);
    _frame.Zoom *= zoom;
}

void GestureRecognizer::Feed(const PointerEvent& event, double now) {
    auto panner =
        std::find_if(_panners.begin(), _panners.end(), [&](const Pointer& p) { return p.Id == event.Id; });
    if (event.Pans || panner != _panners.end()) {
        if (event.Phase == PointerPhase::Down) {
            if (panner != _panners.end()) _panners.erase(panner);
            _panners.push_back(Pointer{event.Id, event.Position, event.Position, now});
            return;
        }
        if (panner == _panners.end()) return;
        // A cancel adds no movement, while a release at a new position still pans that last
        // stretch.
        if (event.Phase != PointerPhase::Cancel && event.Position != panner->Last) {
            MoveView(1.0f, panner->Last, event.Position);
            panner->Last = event.Position;
        }
        if (event.Phase == PointerPhase::Up || event.Phase == PointerPhase::Cancel) _panners.erase(panner);
        return;
    }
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
        // Spent lasts until the pointer is lifted, so the finger left over after a pinch makes
        // neither a tap nor a drag.
        for (auto& p : _pointers) p.Spent = true;
        _pinchDistance = PinchDistance();
    }
}

void GestureRecognizer::Move(Pointer& pointer, glm::vec2 position) {
    bool pinching = _pointers.size() >= 2 && (&pointer == &_pointers[0] || &pointer == &_pointers[1]);
    glm::vec2 last = pointer.Last;
    pointer.Last = position;
    if (pinching) {
        // Last already holds the new position, so the old one is put back into the sum. With
        // fingers at 0 and 100, moving the second to 200 gives zoom 2 and a midpoint going from 50
        // to 100, which keeps both points under their fingers.
        glm::vec2 midpointBefore = (_pointers[0].Last + _pointers[1].Last - position + last) * 0.5f;
        float distance = PinchDistance();
        if (_pinchDistance > 0.0f && distance > 0.0f && position != last)
            MoveView(distance / _pinchDistance, midpointBefore, PinchMidpoint());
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
        // Counting from the start recovers the travel held back by the slop: with a limit of 20,
        // moves to 12 and then 25 report a drag of 25, not 13.
        last = pointer.Start;
    }
    _frame.Drag += position - last;
    _frame.Dragged = true;
}

void GestureRecognizer::Up(const PointerEvent& event, double now) {
    auto* p = Find(event.Id);
    if (!p) return;
    // The release position counts as a last move, so a quick release beyond the slop becomes a
    // drag and not a tap.
    Move(*p, event.Position);
    if (!p->Spent && !p->Dragging && now - p->DownAt <= _settings->TapMaxSeconds)
        _frame.Taps.push_back(p->Start);
    Remove(event.Id);
}

void GestureRecognizer::Remove(int id) {
    std::erase_if(_pointers, [id](const Pointer& p) { return p.Id == id; });
    // Measured afresh because the pinching pair may have changed; the next move then zooms from
    // the present gap, without a jump.
    _pinchDistance = PinchDistance();
}

void GestureRecognizer::Wheel(float steps, glm::vec2 at) {
    // Equal from and to keep the point at `at` in place. At 1.25 per step, 2 steps zoom by 1.5625
    // and -1 step by 0.8.
    MoveView(std::pow(_settings->WheelZoomPerStep, steps), at, at);
}

FrameGestures GestureRecognizer::TakeFrame() {
    FrameGestures out;
    TakeFrame(out);
    return out;
}

void GestureRecognizer::TakeFrame(FrameGestures& into) {
    _frame.Holding = std::any_of(_pointers.begin(), _pointers.end(),
                                 [](const Pointer& p) { return p.Dragging && !p.Spent; });
    // The caller's old object comes back in exchange, so passing the same one each frame reuses
    // its list storage.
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
