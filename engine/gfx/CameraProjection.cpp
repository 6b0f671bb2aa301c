/*
 * Builds the view and projection matrices from a camera's transform and lens fields, and uses that
 * one pair both ways: forwards to place world points in pixels, inverted to turn a pixel into a
 * ray. Panning and zooming change only Zoom and LensShift, which the projection reads, so drawing
 * and picking follow together.
 */
#include "engine/gfx/CameraProjection.h"

#include <algorithm>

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
    // The shift sits in the column multiplied by w, so after the divide a point lands at Zoom *
    // ndc + LensShift: at zoom 2 and shift 0.5, ndc 0.25 goes to 1.
    glm::mat4 lens(1.0f);
    lens[0][0] = lens[1][1] = camera.Zoom;
    lens[3][0] = camera.LensShift.x;
    lens[3][1] = camera.LensShift.y;
    return lens * glm::perspective(glm::radians(camera.FieldOfView), aspect, camera.NearClip, camera.FarClip);
}

void MoveView(Camera& camera, float zoom, glm::vec2 from, glm::vec2 to, glm::vec2 screenSize, float minZoom,
              float maxZoom) {
    // Written as negated comparisons so that a NaN is turned away too.
    if (!(zoom > 0.0f) || !(screenSize.x > 0.0f) || !(screenSize.y > 0.0f)) return;
    float before = camera.Zoom;
    // The limits stretch to take in the current zoom, so a camera already outside them does not
    // jump: at zoom 5 with limits 1 to 4, zooming in leaves it at 5.
    float after = std::clamp(before * zoom, std::min(minZoom, before), std::max(maxZoom, before));
    float s = after / before;
    // In pixels a point x goes to s (x - from) + to = s x + t; the same map in device units (y up) is
    // ndc -> s ndc + u, applied after the lens there is.
    glm::vec2 t = to - s * from;
    // Doubling about the upper-left corner gives t = 0 and u = (1, -1), so that corner, ndc (-1,
    // 1), maps back to itself.
    glm::vec2 u(s - 1.0f + 2.0f * t.x / screenSize.x, 1.0f - s - 2.0f * t.y / screenSize.y);
    camera.Zoom = after;
    camera.LensShift = s * camera.LensShift + u;
}

void ResetView(Camera& camera) {
    camera.Zoom = 1.0f;
    camera.LensShift = glm::vec2(0.0f);
}

ScreenProjection::ScreenProjection(const Camera& camera, glm::vec2 screenSize)
    : _view(ViewMatrix(camera)),
      _projection(ProjectionMatrix(camera, screenSize.x / screenSize.y)),
      _nearClip(camera.NearClip),
      _screen(screenSize) {}

std::optional<glm::vec2> ScreenProjection::operator()(glm::vec3 world) const {
    glm::vec4 eye = _view * glm::vec4(world, 1.0f);
    // Tested before the divide: clip.w equals -eye.z, which is zero or negative at and behind the
    // eye.
    if (-eye.z <= _nearClip) return std::nullopt;
    glm::vec4 clip = _projection * eye;
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return glm::vec2((ndc.x + 1.0f) * 0.5f * _screen.x, (1.0f - ndc.y) * 0.5f * _screen.y);
}

std::optional<glm::vec2> WorldToScreenPoint(const Camera& camera, glm::vec3 world, glm::vec2 screenSize) {
    return ScreenProjection(camera, screenSize)(world);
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
