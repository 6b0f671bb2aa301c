#include "game/puzzle/ManualRotate.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/CameraProjection.h"
#include "engine/input/Input.h"
#include "engine/scene_io/TypeRegistry.h"
#include "game/puzzle/CameraFraming.h"

ZOREL_REGISTER_COMPONENT(ManualRotate);

namespace {
constexpr float STOP_BELOW_DEGREES_PER_SECOND = 0.5f;
// Two taps on empty space this close in real time and place make a double tap.
constexpr double DOUBLE_TAP_SECONDS = 0.4;
// A finger held still this long before it lets go has stopped the turn: no coast follows its release.
constexpr float HELD_STILL_STOPS_SECONDS = 0.1f;
constexpr float DOUBLE_TAP_DISTANCE_DP = 40.0f;
}  // namespace

Engine::GameObject& ManualRotate::TargetObject() {
    return Target ? *Target : GetGameObject();
}

void ManualRotate::Start() {
    _startRotation = TargetObject().GetTransform().LocalRotation();
}

void ManualRotate::Turn(glm::vec2 degrees) {
    auto& transform = TargetObject().GetTransform();
    auto pivot = transform.Position();
    if (degrees.x != 0.0f) transform.RotateAround(pivot, glm::normalize(AxisA), degrees.x);
    if (degrees.y != 0.0f) transform.RotateAround(pivot, glm::normalize(AxisB), degrees.y);
}

void ManualRotate::RotateAB(glm::vec2 delta) {
    if (IsTut) return;
    glm::vec2 degrees = delta / Engine::Screen::PixelRatio() * Multiplier;
    Turn(degrees);
    float dt = Engine::Time::DeltaTime();
    _velocity = dt > 0.0f ? degrees / dt : glm::vec2(0.0f);
    _draggedThisFrame = true;
    _coasted = 0.0f;
}

void ManualRotate::ResetView() {
    TargetObject().GetTransform().SetLocalRotation(_startRotation);
    _velocity = glm::vec2(0.0f);
    // The zoom and the pan belong to the view too; the frame is worked out again for the start turn (the
    // screen may have changed shape while the arrangement was turned).
    if (auto* camera = Engine::ActiveCamera()) {
        if (auto* framing = camera->GetGameObject().GetComponent<Zorel::CameraFraming>())
            framing->ResetView();
        else
            Engine::ResetView(*camera);
    }
}

void ManualRotate::WatchForDoubleTap() {
    double now = Engine::Time::UnscaledTimeSinceStart();
    float near = DOUBLE_TAP_DISTANCE_DP * Engine::Screen::PixelRatio();
    for (auto tap : Engine::Input::LastFrame().EmptyTaps) {
        if (_lastEmptyTapAt >= 0.0 && now - _lastEmptyTapAt <= DOUBLE_TAP_SECONDS &&
            glm::distance(tap, _lastEmptyTap) <= near) {
            ResetView();
            _lastEmptyTapAt = -1.0;
            continue;
        }
        _lastEmptyTapAt = now;
        _lastEmptyTap = tap;
    }
}

void ManualRotate::Update() {
    WatchForDoubleTap();
    // A finger still down holds the turn where it is: the coast starts at the release, from the speed of
    // the last drag step.
    float dt = Engine::Time::DeltaTime();
    if (_draggedThisFrame) {
        _draggedThisFrame = false;
        _heldStill = 0.0f;
        return;
    }
    if (Engine::Input::LastFrame().Holding) {
        // Frames without a move come between moves of a moving finger too: only a while of them stops it.
        _heldStill += dt;
        if (_heldStill > HELD_STILL_STOPS_SECONDS) _velocity = glm::vec2(0.0f);
        return;
    }
    _coasted += dt;
    if (glm::length(_velocity) < STOP_BELOW_DEGREES_PER_SECOND || _coasted > CoastSeconds) {
        _velocity = glm::vec2(0.0f);
        return;
    }
    _velocity *= std::exp(-Damping * dt);
    Turn(_velocity * dt);
}
