// ScreenLayout: what the UI shows and where, worked out from the layout alone (no renderer), for checks
// and tools: the `layout` script command and the page's seam list it, and layout tests compare the
// rectangles across screen sizes.
//
// A visible element is an active object below an active canvas with an enabled graphic that would leave
// a mark: a colour not faded out (its own alpha times its canvas groups'), and for a text label some
// text. Listed in drawing order: canvases by sorting order, each depth-first, parents before children.
#pragma once

#include <vector>

#include "engine/ui/Rect.h"

namespace Engine {
class GameObject;
}

namespace Engine::UI {

struct LaidOutElement {
    const GameObject* Object = nullptr;
    /// In screen pixels, y down.
    Rect OnScreen;
};

std::vector<LaidOutElement> VisibleElements();

}  // namespace Engine::UI
