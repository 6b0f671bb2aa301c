// Rigidbody: a body that moves by its velocity. Every frame a body that is not kinematic moves its world
// position by velocity x scaled frame time, in its Update; a kinematic body is moved by code only.
// There are no collisions or forces: the game only sets and reads velocities.
#pragma once

#include <boost/describe/class.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace Engine {

class Rigidbody : public Component {
  public:
    glm::vec3 Velocity{0.0f};  // world units per second
    bool IsKinematic = false;
    BOOST_DESCRIBE_CLASS(Rigidbody, (), (Velocity, IsKinematic), (), ())

  protected:
    void Update() override;
};

}  // namespace Engine
