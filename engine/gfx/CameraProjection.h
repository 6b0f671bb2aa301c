// CameraProjection: the one definition of how a Camera maps the world to the screen, shared by the
// renderer (view and projection matrices) and the input layer (picking rays, where an object is seen).
// The camera looks along its object's forward axis (+Z) with +Y up and +X to the right of the screen;
// the matrices are OpenGL's (eye space looks down -Z, clip depth -1..1). Screen points are pixels with
// the origin at the upper-left corner and y down, like pointer input and the UI.
// The z flip makes the view matrix mirror handedness: a face wound counter-clockwise seen from outside
// in world space shows clockwise on screen, so the renderer culls with that front face.
#pragma once

#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/gfx/Camera.h"
#include "engine/physics/Ray.h"

namespace Engine {

/// The renderer's camera: the first active, enabled camera of the loaded scenes, or nullptr.
Camera* ActiveCamera();

/// World to eye space (rotation and position of the camera's object; its scale is ignored).
glm::mat4 ViewMatrix(const Camera& camera);
/// Eye to clip space for a viewport of this width / height, the camera's zoom and lens shift included.
glm::mat4 ProjectionMatrix(const Camera& camera, float aspect);

/// Moves the view as the screen's image moves under the player's fingers: what was seen at pixel `from`
/// is seen at `to`, and the image around it is magnified `zoom` times, the camera's Zoom kept inside
/// [minZoom, maxZoom] (a zoom cut short still keeps `from` under `to`).
void MoveView(Camera& camera, float zoom, glm::vec2 from, glm::vec2 to, glm::vec2 screenSize, float minZoom,
              float maxZoom);
/// Back to the camera's own framing: no zoom, no lens shift.
void ResetView(Camera& camera);

/// Where world points are seen from a camera as it stands now, in pixels of a screenWidth x screenHeight
/// surface: the matrices made once for as many points as are asked.
class ScreenProjection {
  public:
    ScreenProjection(const Camera& camera, glm::vec2 screenSize);
    /// Nothing when the point lies behind the camera (at or before the near plane).
    std::optional<glm::vec2> operator()(glm::vec3 world) const;

  private:
    glm::mat4 _view, _projection;
    float _nearClip;
    glm::vec2 _screen;
};

/// Where a world point is seen, in pixels of a screenWidth x screenHeight surface; nothing when it lies
/// behind the camera (at or before the near plane).
std::optional<glm::vec2> WorldToScreenPoint(const Camera& camera, glm::vec3 world, glm::vec2 screenSize);
/// The ray from the camera's near plane through a pixel, for picking.
Ray ScreenPointToRay(const Camera& camera, glm::vec2 screenPoint, glm::vec2 screenSize);

}  // namespace Engine
