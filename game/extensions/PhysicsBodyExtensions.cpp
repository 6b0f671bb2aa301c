// PhysicsBodyExtensions: velocity direction and speed.
#include "game/extensions/PhysicsBodyExtensions.h"

#include <glm/geometric.hpp>

namespace Zorel {

glm::vec3 PhysicsBodyExtensions::Normalized(glm::vec3 vector) {
    float length = glm::length(vector);
    // A NaN length fails the comparison too and gives zero.
    return length > 0.00001f ? vector / length : glm::vec3(0.0f);
}

void PhysicsBodyExtensions::ChangeDirection(Engine::Rigidbody& body, glm::vec3 direction) {
    // Velocity (3, 0, 4) turned to (0, 2, 0) becomes (0, 5, 0): the old speed is read before the
    // assignment.
    body.Velocity = Normalized(direction) * glm::length(body.Velocity);
}

void PhysicsBodyExtensions::NormalizeVelocity(Engine::Rigidbody& body, float magnitude) {
    body.Velocity = Normalized(body.Velocity) * magnitude;
}

}  // namespace Zorel
