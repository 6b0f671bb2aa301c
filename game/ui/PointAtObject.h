// PointAtObject: keeps a UI element over a point of the 3D scene, such as a tutorial arrow over the cube it
// points out, wherever the camera's framing, the screen's shape or a turn of the arrangement puts that cube.
// The element's own rectangle is anchored to its parent's lower-left corner and moved each frame, after
// the updates and before drawing; its pivot lands on the target's screen point moved by Offset (canvas
// units, y up). Hidden targets leave the element where it last was. The target is named by its path, as it
// may be made after the scene loads (a level's cubes are built when the level is first played).
#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Zorel {

class PointAtObject : public Engine::Component {
  public:
    std::string TargetPath;
    /// The point of the target in its own axes.
    glm::vec3 TargetPoint{0.0f, 0.6f, 0.0f};
    glm::vec2 Offset{0.0f, 0.0f};

    /// Moves the element now.
    void Follow();

    BOOST_DESCRIBE_CLASS(PointAtObject, (), (TargetPath, TargetPoint, Offset), (), ())

  protected:
    void OnEnable() override { Follow(); }
    void LateUpdate() override { Follow(); }

  private:
    Engine::Handle<Engine::GameObject> _target;
};

}  // namespace Zorel
