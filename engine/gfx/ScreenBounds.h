// ScreenBounds: where a 3D object is seen, as the box around the projected corners of the meshes at and
// below it, in screen pixels (y down). Known from the transforms and the camera alone, without a
// renderer: layout checks and camera framing read it headless too.
#pragma once

#include <optional>

#include <glm/vec2.hpp>

namespace Engine {

class Camera;
class GameObject;
class ScreenProjection;

struct ScreenBox {
    glm::vec2 Min{0.0f};
    glm::vec2 Max{0.0f};
};

/// Nothing when the object shows no enabled mesh, or when one of its corners lies behind the camera.
std::optional<ScreenBox> ScreenBoundsOf(const Camera& camera, const GameObject& object, glm::vec2 screenSize);
/// The same through a projection made once for many objects (a list of every cube's box).
std::optional<ScreenBox> ScreenBoundsOf(const ScreenProjection& projection, const GameObject& object);

}  // namespace Engine
