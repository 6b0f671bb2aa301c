#include "game/puzzle/ManualRotate.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/CameraProjection.h"
#include "engine/input/Input.h"
#include "engine/scene_io/TypeRegistry.h"
#include "game/puzzle/CameraFraming.h"
#include "game/puzzle/CubeMove.h"

ZOREL_REGISTER_COMPONENT(ManualRotate);

namespace {
constexpr float STOP_BELOW_DEGREES_PER_SECOND = 0.5f;
// Two taps on empty space this close in real time and place make a double tap.
constexpr double DOUBLE_TAP_SECONDS = 0.4;
// A finger held still this long before it lets go has stopped the turn: no coast follows its release.
constexpr float HELD_STILL_STOPS_SECONDS = 0.15f;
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
    _turning = false;
    // The zoom and the pan belong to the view too; the frame is worked out again for the start turn (the
    // screen may have changed shape while the arrangement was turned).
    if (auto* camera = Engine::ActiveCamera()) {
        if (auto* framing = camera->GetGameObject().GetComponent<Zorel::CameraFraming>())
            framing->ResetView();
        else
            Engine::ResetView(*camera);
    }
}

void ManualRotate::ShowCube(const CubeMove& cube) {
    auto* camera = Engine::ActiveCamera();
    if (!camera) return;
    auto& transform = TargetObject().GetTransform();
    glm::vec3 eye = camera->GetGameObject().GetTransform().Position();
    const auto& at = cube.GetGameObject().GetTransform();
    glm::vec3 pivot = transform.Position();
    glm::quat from = transform.Rotation();
    // The way out and the cube's place in the arrangement's axes; the turn moves the cube too, so the
    // direction to the eye is found again from where the turn takes it, until it settles.
    glm::quat inverse = glm::inverse(from);
    glm::vec3 way = cube.SlideDirection();
    if (glm::dot(way, way) <= 0.0f) return;
    // The cube is a child of the turned object: its slide direction is in the arrangement's axes already.
    way = glm::normalize(way);
    glm::vec3 place = inverse * (at.Position() - pivot);
    glm::quat to = from;
    for (int i = 0; i < 4; ++i) {
        glm::vec3 toEye = glm::normalize(eye - (pivot + to * place));
        to = glm::rotation(to * way, toEye) * to;
    }
    _turnFrom = from;
    _turnTo = glm::normalize(to);
    _turned = 0.0f;
    _turning = true;
    _velocity = glm::vec2(0.0f);
    Engine::ResetView(*camera);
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
    if (_turning) {
        if (_draggedThisFrame) {
            _turning = false;
        } else {
            _turned += Engine::Time::DeltaTime();
            float t = std::min(1.0f, _turned / TurnSeconds);
            float eased = t * t * (3.0f - 2.0f * t);
            TargetObject().GetTransform().SetRotation(glm::slerp(_turnFrom, _turnTo, eased));
            if (t >= 1.0f) _turning = false;
            return;
        }
    }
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
