// Camera: a perspective view from its object's transform, looking along the object's forward axis (+Z).
// The renderer draws with the first active, enabled camera of the loaded scenes.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace Engine {

class Camera : public Component {
  public:
    float FieldOfView = 60.0f;  // vertical, in degrees
    float NearClip = 0.3f;
    float FarClip = 1000.0f;
    // A pale sky: the flat UI draws dark text and white panels over it.
    glm::vec4 BackgroundColor{0.85f, 0.90f, 0.96f, 1.0f};

    // The player's view over what the camera frames, kept apart from the field of view so that framing,
    // which works from the field of view alone, never undoes or compounds it: the image magnified by
    // Zoom about the screen's centre, then moved by LensShift (normalised device units: the screen spans
    // -1..1, x right, y up). Runtime state, never authored.
    float Zoom = 1.0f;
    glm::vec2 LensShift{0.0f};

    BOOST_DESCRIBE_CLASS(Camera, (), (FieldOfView, NearClip, FarClip, BackgroundColor), (), ())

  protected:
    // Listed in the runtime's EnabledList<Camera> while active and enabled.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
