// Transform: where a game object sits, relative to its parent. Local position, rotation and scale are
// stored; world values are derived through the parent chain on demand (hierarchies here are shallow).
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace Engine {

class GameObject;

enum class Space { Self, World };

class Transform {
  public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}

    GameObject& GetGameObject() const { return *_owner; }
    Transform* Parent() const;

    const glm::vec3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& p) {
        _localPosition = p;
        Changed();
    }
    const glm::quat& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& r) {
        _localRotation = glm::normalize(r);
        Changed();
    }
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& s) {
        _localScale = s;
        Changed();
    }
    /// Local rotation as Euler angles in degrees (x, then y, then z).
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& world);
    /// The product of the scales up the chain (exact for unrotated or uniformly scaled parents).
    glm::vec3 LossyScale() const;

    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    /// Moves by a translation given in this object's own axes (Self) or in world axes.
    void Translate(const glm::vec3& translation, Space relativeTo = Space::Self);
    /// Turns by Euler angles in degrees about its own axes (Self) or the world axes.
    void Rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::Self);
    void RotateAround(const glm::vec3& worldPoint, const glm::vec3& worldAxis, float degrees);

    /// While watched (counted), every change of the local values is marked in the runtime's
    /// TransformChanges.
    void Watch() { ++_watchers; }
    void Unwatch() {
        if (_watchers > 0) --_watchers;
    }
    bool Watched() const { return _watchers > 0; }
    /// From now on every change of the local values is counted in TransformChanges::Counted (for a pass
    /// that only needs to know that something it drew moved).
    void CountChanges() const { _counted = true; }

  private:
    void Changed() {
        if (_watchers > 0 || _counted) MarkChanged();
    }
    void MarkChanged();

    GameObject* _owner;
    std::uint32_t _watchers = 0;
    mutable bool _counted = false;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
};

}  // namespace Engine
