// GestureRecognizer: turns raw pointer events into a frame's taps, drag movement and zoom. It holds no
// engine state, so the thresholds can be tested on their own; Input drives one per runtime.
//
//   - tap: a pointer goes down and up with no more than TapSlopPixels of movement from where it went down,
//     within TapMaxSeconds, while it was the only pointer down;
//   - drag: a lone pointer that moves beyond the slop; from then on all its movement is drag, the part
//     inside the slop included, so a turn follows the finger exactly;
//   - pinch: with two pointers down, the change of their distance is a zoom factor (apart > 1) about their
//     midpoint, and the midpoint's movement pans: what was under the fingers stays under them. Pointers
//     that took part in a pinch yield neither a tap nor a drag until they are lifted, so lifting one finger
//     does not jerk the arrangement round;
//   - wheel: WheelZoomPerStep to the power of the steps, about the point given;
//   - a panning pointer (PointerEvent::Pans) pans by its movement and takes no part in the rest.
#pragma once

#include <vector>

#include "engine/input/Input.h"

namespace Engine {

class GestureRecognizer {
  public:
    explicit GestureRecognizer(const GestureSettings& settings) : _settings(&settings) {
        // Room for every finger of two hands, so that a touch allocates nothing.
        _pointers.reserve(10);
        _frame.Taps.reserve(10);
        _frame.EmptyTaps.reserve(10);
    }

    /// `now`: real seconds, the time the event is seen.
    void Feed(const PointerEvent& event, double now);
    void Wheel(float steps, glm::vec2 at);
    /// The gestures recognised since the last call; starts a new frame.
    FrameGestures TakeFrame();
    /// The same into `into`, whose lists are reused: a frame's gestures allocate nothing once they have
    /// grown. `into`'s EmptyTaps come back empty, for the caller to fill.
    void TakeFrame(FrameGestures& into);

    std::size_t PointersDown() const { return _pointers.size(); }
    /// Device pixels per density-independent pixel, which the tap slop is measured in (1 until told).
    void SetPixelRatio(float ratio) { _pixelRatio = ratio; }

  private:
    struct Pointer {
        int Id = 0;
        glm::vec2 Start{0.0f};
        glm::vec2 Last{0.0f};
        double DownAt = 0.0;
        bool Dragging = false;
        bool Spent = false;  // took part in a pinch (or came as a third finger)
    };

    Pointer* Find(int id);
    void Down(const PointerEvent& event, double now);
    void Move(Pointer& pointer, glm::vec2 position);
    void Up(const PointerEvent& event, double now);
    void Remove(int id);
    float PinchDistance() const;
    glm::vec2 PinchMidpoint() const;
    /// Composes one more view movement into the frame's.
    void MoveView(float zoom, glm::vec2 from, glm::vec2 to);

    const GestureSettings* _settings;
    float _pixelRatio = 1.0f;
    std::vector<Pointer> _pointers;  // in the order they went down
    std::vector<Pointer> _panners;   // panning pointers, apart
    float _pinchDistance = 0.0f;
    FrameGestures _frame;
};

}  // namespace Engine
