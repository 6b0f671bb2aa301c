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

/// Root canvases in drawing order: the first is drawn first, so it lies at the bottom.
std::vector<Canvas*> CanvasesInDrawOrder() {
    std::vector<Canvas*> roots;
    for (auto* canvas : FindObjectsOfType<Canvas>())
        if (canvas->IsActiveAndEnabled() && Canvas::RootOf(canvas->GetGameObject()) == canvas)
            roots.push_back(canvas);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder < b->SortingOrder; });
    return roots;
}

}  // namespace

std::vector<Graphic*> UIInput::RaycastAll(glm::vec2 screenPoint) {
    std::vector<Graphic*> hits;
    for (auto* canvas : CanvasesInDrawOrder()) {
        canvas->GetGameObject().Walk(false, [&](const GameObject& go) {
            for (auto* graphic : go.GetComponents<Graphic>()) {
                if (!graphic->IsActiveAndEnabled() || !graphic->RaycastTarget) continue;
                if (!CanvasGroup::EffectOn(go).BlocksRaycasts) continue;
                auto rect = RectTransform::ScreenRect(go);
                if (rect && rect->Contains(screenPoint)) hits.push_back(graphic);
            }
        });
    }
    std::reverse(hits.begin(), hits.end());
    return hits;
}

bool UIInput::IsPointerOverUI(glm::vec2 screenPoint) {
    return !RaycastAll(screenPoint).empty();
}

Button* UIInput::ButtonAt(glm::vec2 screenPoint) {
    return ButtonFor(RaycastAll(screenPoint));
}

bool UIInput::Tap(glm::vec2 screenPoint) {
    auto hits = RaycastAll(screenPoint);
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
