#include "game/puzzle/ManualRotate.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/scene_io/TypeRegistry.h"

ZOREL_REGISTER_COMPONENT(ManualRotate);

namespace {
constexpr float STOP_BELOW_DEGREES_PER_SECOND = 0.5f;
}

Engine::GameObject& ManualRotate::TargetObject() { return Target ? *Target : GetGameObject(); }

void ManualRotate::Turn(glm::vec2 degrees) {
    auto& transform = TargetObject().GetTransform();
    auto pivot = transform.Position();
    if (degrees.x != 0.0f) transform.RotateAround(pivot, glm::normalize(AxisA), degrees.x);
    if (degrees.y != 0.0f) transform.RotateAround(pivot, glm::normalize(AxisB), degrees.y);
}

void ManualRotate::RotateAB(glm::vec2 delta) {
    if (IsTut) return;
    glm::vec2 degrees = delta * Multiplier;
    Turn(degrees);
    float dt = Engine::Time::DeltaTime();
    _velocity = dt > 0.0f ? degrees / dt : glm::vec2(0.0f);
    _draggedThisFrame = true;
}

void ManualRotate::Update() {
    if (_draggedThisFrame) {
        _draggedThisFrame = false;
        return;
    }
    if (glm::length(_velocity) < STOP_BELOW_DEGREES_PER_SECOND) {
        _velocity = glm::vec2(0.0f);
        return;
    }
    float dt = Engine::Time::DeltaTime();
    _velocity *= std::exp(-Damping * dt);
    Turn(_velocity * dt);
}
