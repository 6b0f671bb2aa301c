/*
 * Keeps the runtime's EnabledList<Camera> in step with each camera's enabled state; ActiveCamera
 * picks the camera to draw with from that list.
 */
#include "engine/gfx/Camera.h"

#include "engine/core/EnabledList.h"
#include "engine/core/Runtime.h"
#include "engine/scene_io/TypeRegistry.h"

namespace Engine {
ZOREL_REGISTER_COMPONENT(Camera);

void Camera::OnEnable() {
    Runtime::Current().Service<EnabledList<Camera>>().Add(*this);
}

void Camera::OnDisable() {
    Runtime::Current().Service<EnabledList<Camera>>().Remove(*this);
}
}  // namespace Engine
