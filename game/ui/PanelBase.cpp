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
                               WaitToken());
}

Engine::Task<> PanelBase::Hide() {
    return Detail::HideElement(GetGameObject(), {animationComponent, hideAnimation, hideDuration},
                               deActivateSceneObjectWhenHide, isAnimationEnded, WaitToken());
}

Engine::CancellationToken PanelBase::WaitToken() {
    // An element shown before it was initialised has no token yet; without one its wait would resume
    // into a destroyed element.
    if (!cancellationToken.CanBeCancelled()) cancellationToken = DestroyToken();
    return cancellationToken;
}

}  // namespace Zorel
