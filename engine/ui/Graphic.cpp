#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine::UI {

glm::vec4 Graphic::VisibleColor() const {
    glm::vec4 c = Color;
    c.a *= CanvasGroup::EffectOn(GetGameObject()).Alpha;
    return c;
}

}  // namespace Engine::UI
