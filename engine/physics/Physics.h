// Physics: ray queries against the box colliders of the loaded scenes. There is no simulation; the
// queries serve picking (which cube a tap hit).
#pragma once

#include <limits>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/physics/Ray.h"

namespace Engine {

class BoxCollider;

struct RaycastHit {
    BoxCollider* Collider = nullptr;
    float Distance = 0.0f;  // world units along the ray
    glm::vec3 Point{0.0f};
};

class Physics {
  public:
    /// The nearest active, enabled collider the ray enters within maxDistance. A ray that starts inside
    /// a box hits it at distance 0.
    static std::optional<RaycastHit> Raycast(const Ray& ray,
                                             float maxDistance = std::numeric_limits<float>::infinity());
    /// The same from an origin along a direction of any non-zero length; a zero direction hits nothing.
    static std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                             float maxDistance = std::numeric_limits<float>::infinity());
    /// The distance at which the ray meets this one collider, ignoring whether it is active.
    static std::optional<float> Intersect(const Ray& ray, const BoxCollider& box);
};

}  // namespace Engine
