// The show and hide steps that panels and popups share. Everything up to the wait runs inside the call;
// the rest when the wait ends, in the update step. The waits count scaled game time, not the clip's
// length, and end the routine (cancelled) when the element is destroyed meanwhile, before it touches the
// element again.
#pragma once

#include "engine/core/CancellationToken.h"
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"
#include "engine/ui/Animation.h"

namespace Zorel::Detail {

struct Transition {
    Engine::Handle<Engine::UI::Animation> Animation;
    Engine::UI::AnimationClip* Clip = nullptr;
    float Duration = 0.0f;
};

/// Marks the element running, activates it, plays the clip and waits; then marks it settled. Without an
/// animation component it shows at once, without waiting.
Engine::Task<> ShowElement(Engine::GameObject& element, Transition transition, bool& isAnimationEnded,
                           Engine::CancellationToken token);
/// Marks the element running, plays the clip and waits; then marks it settled and, if asked, deactivates
/// it.
Engine::Task<> HideElement(Engine::GameObject& element, Transition transition, bool deactivate,
                           bool& isAnimationEnded, Engine::CancellationToken token);

}  // namespace Zorel::Detail
