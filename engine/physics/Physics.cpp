/*
 * Answers ray queries by testing the ray against the box colliders and keeping the nearest hit.
 * Raycast() passes over inactive boxes and asks Intersect() for the distance to the others.
 * Intersect() works in the box's local space but returns a world length, so boxes of different
 * scale can be compared.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include <glm/mat4x4.hpp>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"

namespace Engine {

std::optional<float> Physics::Intersect(const Ray& ray, const BoxCollider& box) {
    // Slab test in the box's local space; the world distance follows from the local hit point, so
    // scaled and turned objects need no special case.
    const auto& t = box.GetGameObject().GetTransform();
    glm::mat4 toLocal = t.WorldToLocalMatrix();
    glm::vec3 origin = glm::vec3(toLocal * glm::vec4(ray.Origin, 1.0f));
    // A w of 0 keeps the translation out of the direction. Its length is left as it comes, so a
    // ray parameter means the same point in both spaces.
    glm::vec3 direction = glm::vec3(toLocal * glm::vec4(ray.Direction, 0.0f));
    glm::vec3 lo = box.Center - box.Size * 0.5f;
    glm::vec3 hi = box.Center + box.Size * 0.5f;
    // Starting at 0 rules out boxes behind the origin and gives 0 for a ray that starts inside.
    float enter = 0.0f;
    float leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these two faces never crosses them, so it can hit only if it starts
        // between them; dividing would give infinity or NaN.
        if (std::abs(direction[axis]) < 1e-12f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float a = (lo[axis] - origin[axis]) / direction[axis];
        float b = (hi[axis] - origin[axis]) / direction[axis];
        // From 5 along -1, faces at -0.5 and 0.5 give 5.5 and 4.5; the swap puts the entry first.
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        if (enter > leave) return std::nullopt;
    }
    glm::vec3 localHit = origin + direction * enter;
    glm::vec3 worldHit = t.TransformPoint(localHit);
    return glm::length(worldHit - ray.Origin);
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance) {
    std::optional<RaycastHit> best;
    ForEachObjectOfType<BoxCollider>([&](BoxCollider* box) {
        if (!box->IsActiveAndEnabled()) return;
        auto distance = Intersect(ray, *box);
        if (!distance || *distance > maxDistance) return;
        if (!best || *distance < best->Distance) best = RaycastHit{box, *distance, ray.GetPoint(*distance)};
    });
    return best;
}

std::optional<RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                           float maxDistance) {
    if (glm::length(direction) <= 0.0f) return std::nullopt;
    return Raycast(Ray(origin, direction), maxDistance);
}

}  // namespace Engine
