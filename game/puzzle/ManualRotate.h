// ManualRotate: turns the level's arrangement by drag deltas, about two axes, scaled by a multiplier;
// when the drag stops, the remaining turn dies away with damping, frame by frame. IsTut locks it: while
// set, drags do not turn the arrangement (a turn already under way still dies away).
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class ManualRotate : public Engine::Component {
  public:
    /// The object turned (its own object when not set).
    Engine::Handle<Engine::GameObject> Target;
    /// Degrees per pixel of drag.
    float Multiplier = 0.25f;
    /// The world axes turned about: x of the delta about AxisA, y about AxisB.
    glm::vec3 AxisA{0.0f, -1.0f, 0.0f};
    glm::vec3 AxisB{1.0f, 0.0f, 0.0f};
    /// How fast a released turn dies away, per second (0: it stops at once).
    float Damping = 6.0f;

    bool IsTut = false;

    /// A drag step of `delta` pixels (x turns about the first axis, y about the second).
    void RotateAB(glm::vec2 delta);
    void RotateA(float delta) { RotateAB({delta, 0.0f}); }
    void RotateB(float delta) { RotateAB({0.0f, delta}); }

    BOOST_DESCRIBE_CLASS(ManualRotate, (), (Target, Multiplier, AxisA, AxisB, Damping, IsTut), (), ())

  protected:
    void Update() override;

  private:
    void Turn(glm::vec2 degrees);
    Engine::GameObject& TargetObject();

    glm::vec2 _velocity{0.0f};  // degrees per second of the last drag
    bool _draggedThisFrame = false;
};
