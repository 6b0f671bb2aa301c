#include "engine/ui/UIInput.h"

#include <algorithm>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

namespace {

Button* ButtonFor(const std::vector<Graphic*>& hits) {
    if (hits.empty()) return nullptr;
    // A disabled button passes the tap on to the next one up, as if it were not there.
    for (GameObject* at = &hits.front()->GetGameObject(); at; at = at->Parent())
        if (auto* button = at->GetComponent<Button>(); button && button->IsActiveAndEnabled()) return button;
    return nullptr;
}

// Kept between calls, so that a tap allocates nothing once they have grown; a raycast never runs
// inside another.
struct Buffers {
    Buffers() {
        Canvases.reserve(16);
        Hits.reserve(64);
    }
    std::vector<Canvas*> Canvases;
    std::vector<Graphic*> Hits;
};
Buffers& Kept() {
    static thread_local Buffers buffers;
    return buffers;
}

const std::vector<Graphic*>& KeptRaycast(glm::vec2 screenPoint) {
    auto& kept = Kept();
    UIInput::RaycastAll(screenPoint, kept.Hits);
    return kept.Hits;
}

}  // namespace

std::vector<Graphic*> UIInput::RaycastAll(glm::vec2 screenPoint) {
    std::vector<Graphic*> hits;
    RaycastAll(screenPoint, hits);
    return hits;
}

void UIInput::RaycastAll(glm::vec2 screenPoint, std::vector<Graphic*>& hits) {
    hits.clear();
    // Root canvases in drawing order: the first is drawn first, so it lies at the bottom.
    auto& canvases = Kept().Canvases;
    Canvas::InDrawOrder(canvases);
    for (auto* canvas : canvases) {
        canvas->GetGameObject().Walk(false, [&](const GameObject& go) {
            for (const auto& component : go.Components()) {
                auto* graphic = dynamic_cast<Graphic*>(component.get());
                if (!graphic || !graphic->IsActiveAndEnabled() || !graphic->RaycastTarget) continue;
                if (!CanvasGroup::EffectOn(go).BlocksRaycasts) continue;
                auto rect = RectTransform::ScreenRect(go);
                if (rect && rect->Contains(screenPoint)) hits.push_back(graphic);
            }
        });
    }
    std::reverse(hits.begin(), hits.end());
}

void UIInput::Prepare() {
    Kept();
}

bool UIInput::IsPointerOverUI(glm::vec2 screenPoint) {
    return !KeptRaycast(screenPoint).empty();
}

Button* UIInput::ButtonAt(glm::vec2 screenPoint) {
    return ButtonFor(KeptRaycast(screenPoint));
}

bool UIInput::Tap(glm::vec2 screenPoint) {
    const auto& hits = KeptRaycast(screenPoint);
    if (hits.empty()) return false;
    auto* button = ButtonFor(hits);
    return !(button && button->Press() && button->PassTapThrough);
}

std::optional<glm::vec2> UIInput::ScreenPointOf(const GameObject& object) {
    auto rect = RectTransform::ScreenRect(object);
    if (!rect) return std::nullopt;
    return rect->Center();
}

}  // namespace Engine::UI
