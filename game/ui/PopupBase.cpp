#include "game/ui/PopupBase.h"

#include "engine/core/GameObject.h"
#include "engine/scene_io/MethodRegistry.h"
#include "game/ui/ElementTransitions.h"

namespace Zorel {

ZOREL_REGISTER_METHOD(PopupBase, OnButtonClick);

void PopupBase::Initialize() {
    cancellationToken = DestroyToken();
    isAnimationEnded = true;
    if (deActiveSceneObjectOnCreate) GetGameObject().SetActive(false);
}

Engine::Task<> PopupBase::Show() {
    return Detail::ShowElement(GetGameObject(), {animationComponent, showAnimation, showDuration}, isAnimationEnded,
                               cancellationToken);
}

Engine::Task<> PopupBase::Hide() {
    return Detail::HideElement(GetGameObject(), {animationComponent, hideAnimation, hideDuration},
                               deActivateSceneObjectWhenHide, isAnimationEnded, cancellationToken);
}

void PopupBase::OnButtonClick() {
    if (isAnimationEnded) Hide().Forget();
}

}  // namespace Zorel
