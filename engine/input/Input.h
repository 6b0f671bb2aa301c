// Input: the platform-independent pointer input. A platform loop (SDL mouse and finger events, later a
// browser) or a script feeds raw pointer events with an id and pixel coordinates (origin upper-left, y
// down) and wheel steps; once a frame, at the start of Runtime::Frame, RunInputPhase turns what arrived
// into gestures and routes them:
//   - a tap goes to the topmost UI button under the point; when the UI took it, it never reaches the
//     3D scene. Otherwise a ray from the active camera through the point hits the nearest box collider,
//     and the tap receivers registered for the hit object's components (or its parents') get it;
//   - a drag (one pointer moved beyond the tap slop) goes to the drag receivers, once per frame with
//     the frame's summed movement;
//   - a pinch (two pointers) zooms the active camera's view about the fingers' midpoint and pans it with
//     the midpoint's movement; the wheel zooms about the mouse; a panning pointer (the right or middle
//     mouse button) pans. The camera's Zoom stays within the settings' limits. The view is the camera's
//     lens (Camera::Zoom, LensShift): where the view may go is for the game to decide, after input.
// Nothing but a tap reaches a tap receiver. The engine knows no game types: the game registers its
// receivers by component type (TapReceivers / DragReceivers below), with the current world.
#pragma once

#include <functional>
#include <typeindex>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace Engine {

class Runtime;

enum class PointerPhase { Down, Move, Up, Cancel };

struct PointerEvent {
    PointerPhase Phase = PointerPhase::Down;
    int Id = 0;                // mouse: 0 (its panning buttons: PAN_MOUSE_ID); touch: the finger id
    glm::vec2 Position{0.0f};  // pixels
    bool Pans = false;         // its movement pans the view and it never taps or drags (a mouse's right
                               // or middle button)
};

/// The id platforms give the mouse while a panning button (right or middle) is held.
inline constexpr int PAN_MOUSE_ID = -1;

struct GestureSettings {
    /// A press that moves no farther than this from where it went down (density-independent pixels, so a
    /// finger's wobble counts the same at every screen density) can still be a tap.
    float TapSlopPixels = 12.0f;
    /// A press held longer than this (real seconds) is not a tap.
    double TapMaxSeconds = 0.5;
    /// One wheel step zooms by this factor.
    float WheelZoomPerStep = 1.1f;
    /// The active camera's Zoom stays inside these (1: the camera's own framing).
    float MinZoom = 1.0f;
    float MaxZoom = 3.0f;
    /// A tap that hits nothing goes to the nearest tap receiver seen within this many
    /// density-independent pixels of it (a finger is wider than the gap between two cubes).
    float TapReachPixels = 24.0f;
};

/// What one frame's input became.
struct FrameGestures {
    std::vector<glm::vec2> Taps;       // where each tap went down, in order
    std::vector<glm::vec2> EmptyTaps;  // those of them that neither the UI nor a tap receiver took
    glm::vec2 Drag{0.0f};              // summed drag movement this frame, pixels
    bool Dragged = false;
    bool Holding = false;  // a dragging pointer is still down at the end of the frame
    // The frame's view movement: what was seen at ViewFrom is seen at ViewTo, the image around it
    // magnified Zoom times (> 1 zooms in). Pinch, wheel and panning pointers, composed in order.
    float Zoom = 1.0f;
    glm::vec2 ViewFrom{0.0f};
    glm::vec2 ViewTo{0.0f};
    bool ViewMoved = false;
};

class Input {
  public:
    // --- feeding (main thread, any time between frames) -------------------------------------------
    /// `pans`: a pointer that pans the view (see PointerEvent::Pans).
    static void PointerDown(int id, glm::vec2 pixel, bool pans = false);
    static void PointerMove(int id, glm::vec2 pixel);
    static void PointerUp(int id, glm::vec2 pixel);
    /// The platform took the pointer away (focus lost, touch cancelled): no gesture comes of it.
    static void PointerCancel(int id);
    static void Push(const PointerEvent& event);
    /// Wheel steps; positive zooms in, about the pixel the mouse is over (the screen's centre when not
    /// given).
    static void Wheel(float steps);
    static void Wheel(float steps, glm::vec2 at);

    // --- the frame ---------------------------------------------------------------------------------
    /// Recognises and routes what arrived since the last call. Hosts call it from Runtime::InputPhase.
    static const FrameGestures& RunInputPhase();
    /// Makes `rt`'s input phase run `platformPoll` (when given) and then RunInputPhase.
    static void Install(Runtime& rt, std::function<void()> platformPoll = {});

    static GestureSettings& Settings();
    /// The last frame's gestures, for tools and tests.
    static const FrameGestures& LastFrame();
};

/// Who gets taps: a handler per component type. A tap that hits an object goes to the first object,
/// from the hit one up through its parents, that has an active and enabled component of a registered
/// type; each such component of that object gets it, in component order. Which registered types a
/// component is, is worked out once per component type, not per tap.
class TapReceivers {
  public:
    using Handler = std::function<void(Component&)>;
    template <class T>
    static void Register(std::function<void(T&)> handler) {
        Register(
            typeid(T), [h = std::move(handler)](Component& c) { h(static_cast<T&>(c)); },
            [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    }
    template <class T>
    static void Unregister() {
        Unregister(typeid(T));
    }
    static void Clear();

    /// Sends a tap to `hit` as described above; false when nothing there receives taps.
    static bool Deliver(GameObject& hit);

  private:
    static void Register(std::type_index type, Handler handler, std::function<bool(const Component&)> is);
    static void Unregister(std::type_index type);
};

/// Who gets drags: every active and enabled component of a registered type in the loaded scenes gets
/// the frame's drag movement (pixels): the types in registration order, each type's components in
/// hierarchy order. Each registered type keeps a list of its enabled components, updated as they are
/// enabled and disabled, so a drag frame neither walks the world nor copies the handlers.
class DragReceivers {
  public:
    using Handler = std::function<void(Component&, glm::vec2)>;
    template <class T>
    static void Register(std::function<void(T&, glm::vec2)> handler) {
        Register(
            typeid(T), [h = std::move(handler)](Component& c, glm::vec2 d) { h(static_cast<T&>(c), d); },
            [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    }
    template <class T>
    static void Unregister() {
        Unregister(typeid(T));
    }
    static void Clear();

    static void Deliver(glm::vec2 delta);

  private:
    static void Register(std::type_index type, Handler handler, std::function<bool(const Component&)> is);
    static void Unregister(std::type_index type);
};

}  // namespace Engine
