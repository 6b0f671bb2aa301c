// UIInput: what the pointer meets on the UI, for the input layer. Points are screen pixels, origin at the
// upper-left corner, y down. Canvases are hit in the reverse of their drawing order (higher SortingOrder
// first, then later in the hierarchy), and inside a canvas later objects are on top of earlier ones.
//
// A tap that hits any raycast-target graphic belongs to the UI and must not reach the 3D scene; it
// presses the nearest button at or above the graphic it hit, if that button is interactable. A button
// that passes taps through is the one exception: once pressed, the tap is the 3D scene's too.
#pragma once

#include <optional>
#include <vector>

#include <glm/vec2.hpp>

namespace Engine {
class GameObject;
}

namespace Engine::UI {

class Button;
class Graphic;

class UIInput {
  public:
    /// Every raycast-target graphic under the point, topmost first. A graphic counts when it is active and
    /// enabled, its RaycastTarget is set and no canvas group above it stops raycasts.
    static std::vector<Graphic*> RaycastAll(glm::vec2 screenPoint);
    /// The same into `hits` (emptied first), which keeps its capacity: a tap allocates nothing.
    static void RaycastAll(glm::vec2 screenPoint, std::vector<Graphic*>& hits);
    /// Whether the pointer at this point is over the UI (and so not over the 3D scene).
    static bool IsPointerOverUI(glm::vec2 screenPoint);
    /// The button a tap at this point would go to, interactable or not, or nullptr.
    static Button* ButtonAt(glm::vec2 screenPoint);
    /// A tap: presses the button it goes to, if any and interactable. True when the UI took the tap;
    /// false after pressing a button that passes taps through.
    static bool Tap(glm::vec2 screenPoint);
    /// Makes the raycast's kept lists now (start-up), not at the first tap.
    static void Prepare();
    /// The centre of a UI object's rectangle on the screen, for tapping an object by name.
    static std::optional<glm::vec2> ScreenPointOf(const GameObject& object);
};

}  // namespace Engine::UI
