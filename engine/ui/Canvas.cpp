#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EnabledList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/scene_io/TypeRegistry.h"

namespace Engine::UI {

ZOREL_REGISTER_COMPONENT(Canvas);

void Canvas::OnEnable() { Runtime::Current().Service<EnabledList<Canvas>>().Add(*this); }

void Canvas::OnDisable() { Runtime::Current().Service<EnabledList<Canvas>>().Remove(*this); }

float Canvas::ScaleFactor() const {
    auto screenW = static_cast<float>(Screen::Width());
    auto screenH = static_cast<float>(Screen::Height());
    // A reference of no size cannot be matched; such a canvas is laid out in screen pixels.
    if (!(ReferenceResolution.x > 0.0f) || !(ReferenceResolution.y > 0.0f)) return 1.0f;
    float match = std::clamp(MatchWidthOrHeight, 0.0f, 1.0f);
    float logW = std::log2(screenW / ReferenceResolution.x);
    float logH = std::log2(screenH / ReferenceResolution.y);
    return std::exp2(logW + (logH - logW) * match);
}

glm::vec2 Canvas::Size() const {
    return glm::vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) / ScaleFactor();
}

Canvas* Canvas::RootOf(const GameObject& object) {
    Canvas* found = nullptr;
    for (const GameObject* at = &object; at; at = at->Parent())
        if (auto* canvas = at->GetComponent<Canvas>()) found = canvas;
    return found;
}

}  // namespace Engine::UI
