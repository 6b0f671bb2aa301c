/*
 * Combines the canvas groups that bear on an object, by two routes. EffectOn climbs from the
 * object through its parents, while EffectBelow extends a result already known for the parent,
 * which spares a walk down the hierarchy that climb. Both fold one object's groups at a time
 * through FoldGroupsOn, and both leave out the ancestors once a group ignores them.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/scene_io/TypeRegistry.h"
#include "engine/ui/UiChanges.h"

namespace Engine::UI {

ZOREL_REGISTER_COMPONENT(CanvasGroup);

void CanvasGroup::SetAlpha(float alpha) {
    if (alpha == Alpha) return;
    Alpha = alpha;
    UiChanges::Mark();
}

namespace {

// Folds the enabled groups on one object into `effect`; true when one of them ignores its parents.
bool FoldGroupsOn(const GameObject& object, CanvasGroup::Effect& effect) {
    bool stop = false;
    for (const auto& component : object.Components()) {
        auto* group = dynamic_cast<const CanvasGroup*>(component.get());
        if (!group || !group->Enabled()) continue;
        // Clamped where it is used, so an Alpha of 1.5 counts as 1 here though the field keeps
        // 1.5.
        effect.Alpha *= std::clamp(group->Alpha, 0.0f, 1.0f);
        effect.Interactable = effect.Interactable && group->Interactable;
        effect.BlocksRaycasts = effect.BlocksRaycasts && group->BlocksRaycasts;
        // The loop goes on after this is set, so the object's other groups still count whatever
        // their order; only the ancestors are cut off.
        stop = stop || group->IgnoreParentGroups;
    }
    return stop;
}

}  // namespace

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& object) {
    Effect effect;
    for (const GameObject* at = &object; at; at = at->Parent())
        if (FoldGroupsOn(*at, effect)) break;
    return effect;
}

CanvasGroup::Effect CanvasGroup::EffectBelow(const Effect& parent, const GameObject& object) {
    Effect own;
    if (FoldGroupsOn(object, own)) return own;
    return {own.Alpha * parent.Alpha, own.Interactable && parent.Interactable,
            own.BlocksRaycasts && parent.BlocksRaycasts};
}

}  // namespace Engine::UI
