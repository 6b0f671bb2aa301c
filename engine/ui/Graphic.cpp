/*
 * Resolves and changes a graphic's colour: VisibleColor fades a copy, so group alpha never builds
 * up in Color, and SetColor marks UiChanges only for a differing value.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiChanges.h"

namespace Engine::UI {

glm::vec4 Graphic::VisibleColor() const {
    glm::vec4 c = Color;
    c.a *= CanvasGroup::EffectOn(GetGameObject()).Alpha;
    return c;
}

void Graphic::SetColor(const glm::vec4& color) {
    if (color == Color) return;
    Color = color;
    UiChanges::Mark();
}

}  // namespace Engine::UI
