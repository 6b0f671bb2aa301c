// BoxCollider: a box in its object's local space that rays can hit (tap picking). It moves, turns and
// scales with its object; inactive or disabled it is not hit.
#pragma once

#include <boost/describe/class.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace Engine {

class BoxCollider : public Component {
  public:
    glm::vec3 Center{0.0f};  // local
    glm::vec3 Size{1.0f};    // local, full edge lengths

    BOOST_DESCRIBE_CLASS(BoxCollider, (), (Center, Size), (), ())
};

}  // namespace Engine
