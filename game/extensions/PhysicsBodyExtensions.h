// PhysicsBodyExtensions: turning or rescaling a rigid body's velocity. A vector of length 0.00001 or less
// has no direction: normalising it gives the zero vector, which stops the body.
#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/Rigidbody.h"

namespace Zorel {

class PhysicsBodyExtensions {
  public:
    /// The same speed along `direction`.
    static void ChangeDirection(Engine::Rigidbody& body, glm::vec3 direction);
    /// The same direction at speed `magnitude`.
    static void NormalizeVelocity(Engine::Rigidbody& body, float magnitude);

    /// `vector` scaled to length 1, or zero when it is 0.00001 long or shorter.
    static glm::vec3 Normalized(glm::vec3 vector);
};

}  // namespace Zorel
