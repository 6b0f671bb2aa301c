#include "game/ui/AnimatedElement.h"

#include "engine/core/GameObject.h"
#include "game/ui/ElementTransitions.h"

namespace Zorel {

void AnimatedElement::Initialize() {
    cancellationToken = DestroyToken();
    isAnimationEnded = true;
    if (deActiveSceneObjectOnCreate) GetGameObject().SetActive(false);
}

Engine::Task<> AnimatedElement::Show() {
    return Detail::ShowElement(GetGameObject(), {animationComponent, showAnimation, showDuration},
                               isAnimationEnded, WaitToken());
}

Engine::Task<> AnimatedElement::Hide() {
    return Detail::HideElement(GetGameObject(), {animationComponent, hideAnimation, hideDuration},
                               deActivateSceneObjectWhenHide, isAnimationEnded, WaitToken());
}

Engine::CancellationToken AnimatedElement::WaitToken() {
    // An element shown before it was initialised has no token yet; without one its wait would resume
    // into a destroyed element.
    if (!cancellationToken.CanBeCancelled()) cancellationToken = DestroyToken();
    return cancellationToken;
}

}  // namespace Zorel
