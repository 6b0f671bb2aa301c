// PlacementExtensions: putting a scene object back to the origin (world position) and to its parent's
// rotation and scale.
#pragma once

#include "engine/core/Transform.h"

namespace Zorel {

class PlacementExtensions {
  public:
    static void ResetTransformation(Engine::Transform& transform) {
        ResetPosition(transform);
        ResetRotation(transform);
        ResetScale(transform);
    }
    static void ResetPosition(Engine::Transform& transform) { transform.SetPosition(glm::vec3(0.0f)); }
    static void ResetRotation(Engine::Transform& transform) {
        transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    static void ResetScale(Engine::Transform& transform) { transform.SetLocalScale(glm::vec3(1.0f)); }
};

}  // namespace Zorel
