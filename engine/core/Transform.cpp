/*
 * Converts between a transform's stored local values and world space by recursing through the
 * parents, with nothing cached, so a parent's move shows in the next read. World setters turn
 * their value into the parent's space and go through the local setters, which report the change.
 * Reports reach TransformChanges through MarkChanged.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/TransformChanges.h"

namespace Engine {

Transform* Transform::Parent() const {
    auto* p = _owner->Parent();
    return p ? &p->GetTransform() : nullptr;
}

glm::vec3 Transform::LocalEulerAngles() const {
    // The angles describe the same rotation but may differ from those set, since y comes back
    // within -90 to 90: a y of 120 reads as 60, with x and z turned by 180.
    return glm::degrees(glm::eulerAngles(_localRotation));
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    _localRotation = glm::quat(glm::radians(degrees));
    // The rotation is written directly here, not through SetLocalRotation, so the change must be
    // reported by hand.
    Changed();
}

void Transform::MarkChanged() {
    // Without a runtime the new value still stands; only the report is dropped.
    if (!Runtime::HasCurrent()) return;
    auto& changes = Runtime::Current().Service<TransformChanges>();
    if (_watchers > 0) changes.Mark(_owner->Id());
    if (_counted) changes.Count();
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    // Translation x rotation x scale written out: the rotation's columns scaled, the position last. The
    // same values as multiplying the three matrices, for a fraction of the work (this runs for every
    // point a cube's move or a fit turns into world space).
    const glm::mat3 turn = glm::mat3_cast(_localRotation);
    glm::mat4 local(1.0f);
    for (glm::length_t column = 0; column < 3; ++column)
        local[column] = glm::vec4(turn[column] * _localScale[column], 0.0f);
    local[3] = glm::vec4(_localPosition, 1.0f);
    auto* parent = Parent();
    // The parent's matrix goes on the left, so a point takes the local transform first and then
    // each ancestor's.
    return parent ? parent->LocalToWorldMatrix() * local : local;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::Position() const {
    auto* parent = Parent();
    return parent ? parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    auto* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

glm::quat Transform::Rotation() const {
    auto* parent = Parent();
    return parent ? parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    auto* parent = Parent();
    // World is parent times local, so the parent's inverse goes on the left: under a parent turned
    // 90 degrees about y, a world turn of 120 about y is stored as 30.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * world : world);
}

glm::vec3 Transform::LossyScale() const {
    auto* parent = Parent();
    return parent ? parent->LossyScale() * _localScale : _localScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

void Transform::Translate(const glm::vec3& translation, Space relativeTo) {
    // The step is turned but not scaled: under an unrotated parent of scale 2, a step of 1 moves
    // the object 1 world unit and its local position 0.5.
    const glm::vec3 step = relativeTo == Space::World ? translation : Rotation() * translation;
    auto* parent = Parent();
    if (!parent) {
        SetLocalPosition(_localPosition + step);
        return;
    }
    // What SetPosition(Position() + step) computes, with the parent's matrix built once for both ways
    // (a sliding cube moves every frame).
    const glm::mat4 toWorld = parent->LocalToWorldMatrix();
    const glm::vec3 world = glm::vec3(toWorld * glm::vec4(_localPosition, 1.0f)) + step;
    SetLocalPosition(glm::vec3(glm::inverse(toWorld) * glm::vec4(world, 1.0f)));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
    glm::quat delta(glm::radians(eulerDegrees));
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes, on the left about the
        // world's.
        SetLocalRotation(_localRotation * delta);
    } else {
        SetRotation(delta * Rotation());
    }
}

void Transform::RotateAround(const glm::vec3& worldPoint, const glm::vec3& worldAxis, float degrees) {
    glm::quat delta = glm::angleAxis(glm::radians(degrees), glm::normalize(worldAxis));
    // The offset from the point is turned, then added back: (1, 0, 0) turned 90 degrees about y
    // round the origin lands at (0, 0, -1). The axis needs a length above zero to be normalized.
    SetPosition(worldPoint + delta * (Position() - worldPoint));
    SetRotation(delta * Rotation());
}

}  // namespace Engine
