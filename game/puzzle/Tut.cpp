#include "game/puzzle/Tut.h"

#include "engine/scene_io/MethodRegistry.h"
#include "engine/tween/Tweens.h"
#include "game/puzzle/CubeMove.h"
#include "game/puzzle/ManualRotate.h"
#include "game/save/SaveController.h"

ZOREL_REGISTER_COMPONENT(Tut);
ZOREL_REGISTER_METHOD(Tut, StartTut);

namespace {
constexpr float PULSE_SCALE = 0.25f;
constexpr float PULSE_SECONDS = 1.0f;

// Endless there-and-back with the default ease.
Engine::Tween PulseTween(Engine::GameObject& arrow) {
    return Engine::Tweens::Scale(arrow, PULSE_SCALE, PULSE_SECONDS).SetLoops(-1, Engine::LoopType::Yoyo);
}
}  // namespace

void Tut::StartTut() {
    if (Zorel::SaveController::LevelTotal() != 1) return;
    tutObjs.at(static_cast<std::size_t>(_tut))->SetActive(true);
    manualRotate->IsTut = true;
    arrow1Sprite->SetActive(true);
    tween = PulseTween(*arrow1Sprite);
}

void Tut::NextTut() {
    tween.Kill(false);
    manualRotate->IsTut = false;
    tutObjs.at(static_cast<std::size_t>(_tut))->SetActive(false);
    ++_tut;
    if (_tut == 2) {
        // Not kept: these pulses run for the rest of the level.
        PulseTween(*arrow2Sprite.at(0));
        PulseTween(*arrow2Sprite.at(1));
        tut3->SetEnabled(true);
    }
    if (_tut < static_cast<int>(tutObjs.size())) tutObjs[static_cast<std::size_t>(_tut)]->SetActive(true);
    // Each arrow shows with the step it points out, so none is left pointing at a cube that has gone.
    arrow1Sprite->SetActive(false);
    for (auto& arrow : arrow2Sprite) arrow->SetActive(_tut == 2);
}
