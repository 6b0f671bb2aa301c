#include "engine/gfx/CameraProjection.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/EnabledList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Engine {

Camera* ActiveCamera() {
    return Runtime::Current().Service<EnabledList<Camera>>().FirstInHierarchy();
}

glm::mat4 ViewMatrix(const Camera& camera) {
    const auto& t = camera.GetGameObject().GetTransform();
    glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    // Our camera looks along +Z; GL's eye looks along -Z. Flipping z keeps +X right and +Y up.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 ProjectionMatrix(const Camera& camera, float aspect) {
    return glm::perspective(glm::radians(camera.FieldOfView), aspect, camera.NearClip, camera.FarClip);
}

std::optional<glm::vec2> WorldToScreenPoint(const Camera& camera, glm::vec3 world, glm::vec2 screenSize) {
    glm::vec4 eye = ViewMatrix(camera) * glm::vec4(world, 1.0f);
    if (-eye.z <= camera.NearClip) return std::nullopt;
    glm::vec4 clip = ProjectionMatrix(camera, screenSize.x / screenSize.y) * eye;
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return glm::vec2((ndc.x + 1.0f) * 0.5f * screenSize.x, (1.0f - ndc.y) * 0.5f * screenSize.y);
}

Ray ScreenPointToRay(const Camera& camera, glm::vec2 screenPoint, glm::vec2 screenSize) {
    glm::vec2 ndc(screenPoint.x / screenSize.x * 2.0f - 1.0f, 1.0f - screenPoint.y / screenSize.y * 2.0f);
    glm::mat4 clipToWorld =
        glm::inverse(ProjectionMatrix(camera, screenSize.x / screenSize.y) * ViewMatrix(camera));
    glm::vec4 nearPoint = clipToWorld * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = clipToWorld * glm::vec4(ndc, 1.0f, 1.0f);
    glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
    glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
    return Ray(a, b - a);
}

}  // namespace Engine
