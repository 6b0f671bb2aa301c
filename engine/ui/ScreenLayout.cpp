/*
 * Collects one screen rectangle per object by walking the canvases in drawing order and testing
 * each object's graphics until one would show.
 */
#include "engine/ui/ScreenLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine::UI {
namespace {

// Below this an element cannot be told from the background.
constexpr float FADED_OUT_ALPHA = 0.01f;

bool LeavesAMark(const Graphic& graphic) {
    if (!graphic.IsActiveAndEnabled() || graphic.VisibleColor().a < FADED_OUT_ALPHA) return false;
    // Only a Text can fail here: an empty label draws nothing, however opaque its colour.
    auto* text = dynamic_cast<const Text*>(&graphic);
    return !text || !text->GetText().empty();
}

}  // namespace

std::vector<LaidOutElement> VisibleElements() {
    std::vector<LaidOutElement> out;
    std::vector<Canvas*> canvases;
    Canvas::InDrawOrder(canvases);
    for (auto* canvas : canvases) {
        canvas->GetGameObject().Walk(false, [&](const GameObject& object) {
            for (const auto& component : object.Components()) {
                auto* graphic = dynamic_cast<const Graphic*>(component.get());
                if (!graphic || !LeavesAMark(*graphic)) continue;
                if (auto rect = RectTransform::ScreenRect(object)) out.push_back({&object, *rect});
                // Ends this object's visit, not the walk: an object with two visible graphics is
                // listed once, and one without a rectangle not at all.
                return;
            }
        });
    }
    return out;
}

}  // namespace Engine::UI
