// Graphic: what the UI draws on a rectangle (an image, a text label). A graphic that is a raycast target
// is what the pointer hits: it stops a tap from reaching the 3D scene, and a tap on it presses the
// nearest button at or above it.
#pragma once

#include <boost/describe/class.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace Engine::UI {

class Graphic : public Component {
  public:
    glm::vec4 Color{1.0f, 1.0f, 1.0f, 1.0f};
    bool RaycastTarget = true;

    /// Color with its alpha multiplied by the canvas groups above it: what a renderer draws.
    glm::vec4 VisibleColor() const;
    /// Sets Color, marking UiChanges when it differs.
    void SetColor(const glm::vec4& color);

    BOOST_DESCRIBE_CLASS(Graphic, (Component), (Color, RaycastTarget), (), ())
};

}  // namespace Engine::UI
