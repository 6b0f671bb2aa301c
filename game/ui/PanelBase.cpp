#include "game/ui/PanelBase.h"

#include "engine/core/GameObject.h"
#include "engine/scene_io/MethodRegistry.h"
#include "game/ui/ElementTransitions.h"

namespace Zorel {

ZOREL_REGISTER_METHOD(PanelBase, OnContinueButtonClick);

void PanelBase::Initialize() {
    cancellationToken = DestroyToken();
    isAnimationEnded = true;
    if (deActiveSceneObjectOnCreate) GetGameObject().SetActive(false);
}

Engine::Task<> PanelBase::Show() {
    return Detail::ShowElement(GetGameObject(), {animationComponent, showAnimation, showDuration}, isAnimationEnded,
                               cancellationToken);
}

Engine::Task<> PanelBase::Hide() {
    return Detail::HideElement(GetGameObject(), {animationComponent, hideAnimation, hideDuration},
                               deActivateSceneObjectWhenHide, isAnimationEnded, cancellationToken);
}

}  // namespace Zorel
