// CanvasExtensions: ZoFade, an awaitable fade of a canvas group. The group stops taking input at once;
// its alpha tweens to 1 (open) or 0 over `time` seconds with the tweening library's default ease, and
// when the tween completes both its interactable flag and its raycast blocking become `open`. The task
// waits `time` seconds of game time and one frame more, so it normally ends after that completion. It
// takes no cancellation: once started, its wait runs to its end.
#pragma once

#include "engine/task/Task.h"
#include "engine/ui/CanvasGroup.h"

namespace Zorel {

class CanvasExtensions {
  public:
    static Engine::Task<> ZoFade(Engine::UI::CanvasGroup& canvasGroup, bool open, float time);
};

}  // namespace Zorel
