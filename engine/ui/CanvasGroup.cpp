#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/scene_io/TypeRegistry.h"

namespace Engine::UI {

ZOREL_REGISTER_COMPONENT(CanvasGroup);

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& object) {
    Effect effect;
    for (const GameObject* at = &object; at; at = at->Parent()) {
        bool stop = false;
        for (auto* group : at->GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) continue;
            effect.Alpha *= std::clamp(group->Alpha, 0.0f, 1.0f);
            effect.Interactable = effect.Interactable && group->Interactable;
            effect.BlocksRaycasts = effect.BlocksRaycasts && group->BlocksRaycasts;
            stop = stop || group->IgnoreParentGroups;
        }
        if (stop) break;
    }
    return effect;
}

}  // namespace Engine::UI
