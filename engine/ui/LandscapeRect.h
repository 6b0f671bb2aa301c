// LandscapeRect: the rectangle a UI object takes instead of its RectTransform's while the screen is wider
// than tall, with the same fields and meaning. A landscape screen gets a layout of its own (a HUD in side
// columns, say) rather than the portrait one squeezed; as layout is computed on demand, turning the device
// or resizing the window relays the UI out on the next frame with nothing to notify.
#pragma once

#include <boost/describe/class.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace Engine::UI {

class LandscapeRect : public Component {
  public:
    glm::vec2 AnchorMin{0.5f, 0.5f};
    glm::vec2 AnchorMax{0.5f, 0.5f};
    glm::vec2 Pivot{0.5f, 0.5f};
    glm::vec2 AnchoredPosition{0.0f, 0.0f};
    glm::vec2 SizeDelta{100.0f, 100.0f};

    /// Whether landscape rectangles apply now.
    static bool Applies();

    BOOST_DESCRIBE_CLASS(LandscapeRect, (Component),
                         (AnchorMin, AnchorMax, Pivot, AnchoredPosition, SizeDelta), (), ())
};

}  // namespace Engine::UI
