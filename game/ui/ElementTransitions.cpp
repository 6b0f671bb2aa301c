/*
 * Both routines lower the caller's flag, try to play the clip, wait only if there was a component
 * to play it, and then raise the flag.
 */
#include "game/ui/ElementTransitions.h"

#include "engine/task/Waits.h"

namespace Zorel::Detail {

namespace {

// True when the clip was started and its wait is due.
bool PlayClip(const Transition& t) {
    auto* animation = t.Animation.Get();
    if (!animation) return false;
    animation->Clip = t.Clip;
    animation->Play();
    return true;
}

}  // namespace

Engine::Task<> ShowElement(Engine::GameObject& element, Transition transition, bool& isAnimationEnded,
                           Engine::CancellationToken token) {
    isAnimationEnded = false;
    element.SetActive(true);
    // The element and the flag are held by reference across this wait, so both must outlive it
    // unless the token ends it first.
    if (PlayClip(transition)) co_await Engine::Delay(transition.Duration, token);
    isAnimationEnded = true;
}

Engine::Task<> HideElement(Engine::GameObject& element, Transition transition, bool deactivate,
                           bool& isAnimationEnded, Engine::CancellationToken token) {
    isAnimationEnded = false;
    if (PlayClip(transition)) co_await Engine::Delay(transition.Duration, token);
    isAnimationEnded = true;
    // Comes after the flag is raised, so code run by the deactivation finds the element settled.
    if (deactivate) element.SetActive(false);
}

}  // namespace Zorel::Detail
