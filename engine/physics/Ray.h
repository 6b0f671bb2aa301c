// Ray: a half-line from an origin along a unit direction, in world space (camera picking, raycasts).
#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace Engine {

struct Ray {
    glm::vec3 Origin{0.0f};
    glm::vec3 Direction{0.0f, 0.0f, 1.0f};  // unit length

    Ray() = default;
    Ray(glm::vec3 origin, glm::vec3 direction) : Origin(origin), Direction(glm::normalize(direction)) {}
    glm::vec3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

}  // namespace Engine
