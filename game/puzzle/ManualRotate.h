// ManualRotate: turns the level's arrangement by drag deltas, about two axes, scaled by a multiplier;
// when the drag is released, the remaining turn dies away with damping, frame by frame, and is over
// within CoastSeconds. IsTut locks it: while set, drags do not turn the arrangement (a turn already under way
// still dies away).
//
// Drags are measured in density-independent pixels, so the same swipe turns the same angle at every
// screen density. A double tap on empty space (nothing of the UI or the level under it) brings the
// arrangement back to the view it started in, zoom included.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class CubeMove;

class ManualRotate : public Engine::Component {
  public:
    /// The object turned (its own object when not set).
    Engine::Handle<Engine::GameObject> Target;
    /// Degrees per density-independent pixel of drag.
    float Multiplier = 0.25f;
    /// The world axes turned about: x of the delta about AxisA, y about AxisB.
    glm::vec3 AxisA{0.0f, -1.0f, 0.0f};
    glm::vec3 AxisB{1.0f, 0.0f, 0.0f};
    /// How fast a released turn dies away, per second (0: it stops at once).
    float Damping = 8.0f;
    /// A released turn stops at the latest this long after the last drag.
    float CoastSeconds = 0.5f;

    bool IsTut = false;

    /// A drag step of `delta` screen pixels (x turns about the first axis, y about the second).
    void RotateAB(glm::vec2 delta);
    void RotateA(float delta) { RotateAB({delta, 0.0f}); }
    void RotateB(float delta) { RotateAB({0.0f, delta}); }
    /// Back to the orientation the target had when this component started, the camera's zoom and pan
    /// cleared and the level framed again; any coast stops.
    void ResetView();
    /// Turns the arrangement over TurnSeconds until the face the cube leaves through looks at the camera
    /// (a free cube's way out is clear, so that face is seen), and clears the zoom and pan that could keep
    /// it off the screen. A drag takes over from the turn.
    void ShowCube(const CubeMove& cube);
    bool IsTurning() const { return _turning; }
    static constexpr float TurnSeconds = 0.5f;

    BOOST_DESCRIBE_CLASS(ManualRotate, (), (Target, Multiplier, AxisA, AxisB, Damping, CoastSeconds, IsTut),
                         (), ())

  protected:
    void Start() override;
    void Update() override;

  private:
    void Turn(glm::vec2 degrees);
    Engine::GameObject& TargetObject();
    void WatchForDoubleTap();

    bool _turning = false;  // ShowCube's turn under way
    float _turned = 0.0f;   // its seconds so far
    glm::quat _turnFrom{1.0f, 0.0f, 0.0f, 0.0f}, _turnTo{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec2 _velocity{0.0f};  // degrees per second of the last drag
    bool _draggedThisFrame = false;
    float _coasted = 0.0f;    // seconds since the last drag
    float _heldStill = 0.0f;  // seconds a finger has been down without moving
    glm::quat _startRotation{1.0f, 0.0f, 0.0f, 0.0f};
    double _lastEmptyTapAt = -1.0;
    glm::vec2 _lastEmptyTap{0.0f};
};
