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

namespace {
// A phone's short side in density-independent pixels, and how far other screens move from it.
constexpr float PHONE_SHORT_SIDE = 390.0f;
constexpr float SMALLEST_GROWTH = 0.82f;
constexpr float LARGEST_GROWTH = 1.6f;
}  // namespace

void Canvas::OnEnable() {
    Runtime::Current().Service<EnabledList<Canvas>>().Add(*this);
}

void Canvas::OnDisable() {
    Runtime::Current().Service<EnabledList<Canvas>>().Remove(*this);
}

float Canvas::ScaleFactor() const {
    auto screenW = static_cast<float>(Screen::Width());
    auto screenH = static_cast<float>(Screen::Height());
    if (DensityIndependent) {
        float ratio = Screen::PixelRatio();
        float shortSide = std::min(screenW, screenH) / ratio;
        return ratio * std::clamp(shortSide / PHONE_SHORT_SIDE, SMALLEST_GROWTH, LARGEST_GROWTH);
    }
    // A reference of no size cannot be matched; such a canvas is laid out in screen pixels.
    if (!(ReferenceResolution.x > 0.0f) || !(ReferenceResolution.y > 0.0f)) return 1.0f;
    float match = std::clamp(MatchWidthOrHeight, 0.0f, 1.0f);
    float logW = std::log2(screenW / ReferenceResolution.x);
    float logH = std::log2(screenH / ReferenceResolution.y);
    return std::exp2(logW + (logH - logW) * match);
}

glm::vec2 Canvas::Size() const {
    return glm::vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) /
           ScaleFactor();
}

Canvas* Canvas::RootOf(const GameObject& object) {
    Canvas* found = nullptr;
    for (const GameObject* at = &object; at; at = at->Parent())
        if (auto* canvas = at->GetComponent<Canvas>()) found = canvas;
    return found;
}

void Canvas::InDrawOrder(std::vector<Canvas*>& out) {
    Runtime::Current().Service<EnabledList<Canvas>>().InHierarchyOrder(out);
    std::erase_if(out, [](Canvas* canvas) { return RootOf(canvas->GetGameObject()) != canvas; });
    // Stable by sorting order, in place: std::stable_sort would take a buffer every frame.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j]->SortingOrder < out[j - 1]->SortingOrder; --j)
            std::swap(out[j], out[j - 1]);
}

}  // namespace Engine::UI
