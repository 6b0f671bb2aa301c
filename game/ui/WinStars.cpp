/*
 * Play stops the tweens of an earlier run, hides the gold stars and schedules one delayed tween
 * per star won. Each tween ends in Fill, which shows its star, pops it and plays the sound if the
 * save's setting allows.
 */
#include "game/ui/WinStars.h"

#include <algorithm>

#include "engine/scene_io/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "game/save/SaveController.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(WinStars);

void WinStars::Play(int count) {
    for (auto& tween : _tweens) tween.Kill();
    _tweens.clear();
    _filled = 0;
    for (auto& fill : fills)
        if (fill) fill->SetActive(false);
    // Cut to the number of places, as Fill indexes the list without a check of its own.
    auto n = static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(fills.size())));
    // With the default delays, three stars fill at 0.4, 0.7 and 1.0 seconds.
    for (std::size_t i = 0; i < n; ++i) {
        // A value tween of no length carries the moment the star fills.
        _tweens.push_back(Engine::Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 0.0f)
                              .SetDelay(firstDelay + gap * static_cast<float>(i))
                              .LinkTo(GetGameObject())
                              .OnComplete([self = Engine::Handle<WinStars>(this), i] {
                                  if (self) self->Fill(i);
                              }));
    }
}

void WinStars::Fill(std::size_t index) {
    ++_filled;
    if (auto* fill = fills[index].Get()) {
        fill->SetActive(true);
        // The pop: past full size and back.
        fill->GetTransform().SetLocalScale(glm::vec3(0.0f));
        _tweens.push_back(Engine::Tweens::Scale(*fill, 1.0f, popSeconds).SetEase(Engine::Ease::OutBack));
    }
    if (starSound && SaveController::Vfx()) starSound->Play();
}

}  // namespace Zorel
