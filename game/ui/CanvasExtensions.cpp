/*
 * Starts a tween on the group's alpha, then waits on a separate timer of the same length, so the
 * caller's wait does not depend on the tween surviving.
 */
#include "game/ui/CanvasExtensions.h"

#include "engine/core/GameObject.h"
#include "engine/task/Waits.h"
#include "engine/tween/Tweens.h"

namespace Zorel {

Engine::Task<> CanvasExtensions::ZoFade(Engine::UI::CanvasGroup& canvasGroup, bool open, float time) {
    canvasGroup.Interactable = false;
    // The tween dies with the group's object; the handle guards against the group alone going first.
    Engine::Handle<Engine::UI::CanvasGroup> group(canvasGroup);
    Engine::Tweens::To([group] { return group ? group->Alpha : 0.0f; },
                       [group](float alpha) {
                           if (auto* g = group.Get()) g->SetAlpha(alpha);
                       },
                       open ? 1.0f : 0.0f, time)
        .LinkTo(canvasGroup.GetGameObject())
        .OnComplete([group, open] {
            if (auto* g = group.Get()) {
                g->Interactable = open;
                g->BlocksRaycasts = open;
            }
        });
    // Nothing from here on touches canvasGroup: this wait can outlast the group, and the reference
    // would then dangle.
    co_await Engine::Delay(time);
    co_await Engine::NextFrame();
}

}  // namespace Zorel
