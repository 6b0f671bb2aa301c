/*
 * Polls the level's hearts every frame and redraws only when the active flag or the count differs
 * from what _active and _left remember. Update works out whether a heart was lost before Display
 * overwrites those two fields, and shakes afterwards.
 */
#include "game/ui/HeartsFrame.h"

#include <string>

#include "engine/scene_io/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzle/GameController.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(HeartsFrame);

namespace {
constexpr float SHAKE_STEP_SECONDS = 0.05f;
// Six yoyo legs are three swings out and back, 0.3 seconds in all. An even number brings the last
// leg back to the rest position.
constexpr int SHAKE_LEGS = 6;
}  // namespace

void HeartsFrame::Initialize() {
    FrameBase::Initialize();
    Display(false, 0);
}

void HeartsFrame::ReAssign() {
    // With -1 remembered, the next Update sees a change for any count of 0 or more and redraws. It
    // cannot take a new level's lower count for a lost heart, since left < _left fails.
    _left = -1;
}

void HeartsFrame::Update() {
    auto* controller = GameController::InstanceIfPresent();
    bool active = controller && controller->LevelHearts().Active();
    int left = active ? controller->LevelHearts().Left() : 0;
    if (active == _active && left == _left) return;
    bool lost = active && _active && left < _left;
    Display(active, left);
    if (lost && content) Shake();
}

void HeartsFrame::Shake() {
    auto* rect = content->GetComponent<Engine::UI::RectTransform>();
    if (!rect) return;
    // Finishing a running shake puts the object back at its rest place, so the position read below
    // is not one from the middle of a swing.
    _shake.Kill(true);
    Engine::Handle<Engine::UI::RectTransform> target(rect);
    float rest = rect->AnchoredPosition.x;
    _shake = Engine::Tweens::To([target] { return target ? target->AnchoredPosition.x : 0.0f; },
                                [target](float x) {
                                    if (target) target->SetAnchoredPosition({x, target->AnchoredPosition.y});
                                },
                                rest + shakeDistance, SHAKE_STEP_SECONDS)
                 .SetLoops(SHAKE_LEGS, Engine::LoopType::Yoyo)
                 .LinkTo(*content)
                 .OnComplete([target, rest] {
                     if (target) target->SetAnchoredPosition({rest, target->AnchoredPosition.y});
                 });
}

void HeartsFrame::Display(bool active, int left) {
    _active = active;
    _left = left;
    if (content) content->SetActive(active);
    if (label && active) label->SetText(std::to_string(left));
}

}  // namespace Zorel
