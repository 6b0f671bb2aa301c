// FrameView: what every render pass of a frame shares: the surface size and, when a camera is active,
// its matrices and position.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Engine {

class Camera;

struct FrameView {
    int Width = 0, Height = 0;            // pixels
    const Camera* SceneCamera = nullptr;  // none: no 3D pass, only the UI
    glm::mat4 View{1.0f};
    glm::mat4 ViewProj{1.0f};
    glm::vec3 Eye{0.0f};  // the camera's world position
};

}  // namespace Engine
