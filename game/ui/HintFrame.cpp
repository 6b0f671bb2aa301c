/*
 * Sells hints on a click and draws the eye to the button when the player seems stuck. OnClick
 * takes the price from NextPrice, then either refuses through SayNoGold or has the controller mark
 * a cube, and only after that counts the hint and takes the gold. Update drives two separate
 * things: the offer, switched when the stuck state changes, and the countdown that hides the note.
 * The pulse works on the scale and the shake on the x position, so both can run at once.
 */
#include "game/ui/HintFrame.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SaturatingMath.h"
#include "engine/core/Time.h"
#include "engine/scene_io/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LandscapeRect.h"
#include "engine/ui/RectTransform.h"
#include "game/feedback/ZorelHaptic.h"
#include "game/puzzle/GameController.h"
#include "game/puzzle/WinReward.h"
#include "game/save/SaveController.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(HintFrame);

namespace {
constexpr float PULSE_SCALE = 1.1f;
constexpr float PULSE_SECONDS = 0.6f;
// A no: a few swings from side to side, dying away.
constexpr float SHAKE_PIXELS = 8.0f;
constexpr float SHAKE_SECONDS = 0.4f;
constexpr float SHAKE_SWINGS = 4.0f;
}  // namespace

void HintFrame::Initialize() {
    FrameBase::Initialize();
    ShowPrice();
}

void HintFrame::ReAssign() {
    Offer(false);
    ShowPrice();
    _noteLeft = 0.0f;
    if (note) note->SetActive(false);
}

int HintFrame::NextPrice() const {
    // With freeHints at 3, saved counts of 0, 1 and 2 cost nothing, and a count of 3 costs the
    // full price.
    return SaveController::HintsUsed() < freeHints ? 0 : price;
}

void HintFrame::OnClick() {
    auto* controller = GameController::InstanceIfPresent();
    // One mark at a time: a second click while it shows would pay for nothing.
    if (!controller || controller->Hints().Cube()) return;
    int cost = NextPrice();
    if (SaveController::Money() < cost) {
        SayNoGold(cost);
        return;
    }
    // When Mark reports failure the click ends here, before a hint is counted or gold is taken.
    if (!controller->Hints().Mark(controller->CubeList)) return;
    // The cost was read before this count goes up: with 3 free hints and 2 used it is 0, while
    // asking again afterwards would charge for the last free one. The saturating add keeps a full
    // count from wrapping to a negative one, which would make hints free again.
    SaveController::SetHintsUsed(Engine::SaturatingAdd(SaveController::HintsUsed(), 1));
    if (cost > 0) GameController::AddGold(static_cast<float>(-cost));
    Offer(false);
    ShowPrice();
}

void HintFrame::Update() {
    auto* controller = GameController::InstanceIfPresent();
    // Either sign is enough, by default 3 bumps in a row or 12 idle seconds. A cube already marked
    // rules the offer out.
    bool stuck = controller && GameController::IsGamePlaying() && !controller->Hints().Cube() &&
                 (controller->Tally().BumpsInARow() >= bumpsToOffer ||
                  controller->Tally().IdleSeconds() >= idleSecondsToOffer);
    // Offer resets the scale and starts the pulse anew, so it is called only on a change; called
    // every frame, it would hold the button at its normal size.
    if (stuck != _offering) Offer(stuck);
    if (_noteLeft > 0.0f) {
        _noteLeft -= Engine::Time::DeltaTime();
        if (_noteLeft <= 0.0f && note) note->SetActive(false);
    }
}

std::string HintFrame::NoteText(int cost, int gold, int win) const {
    try {
        // noteFormat is a field and not a literal, so its placeholders can only be checked at run
        // time. A bad one throws, and the player gets the plain sentence below instead.
        return fmt::format(fmt::runtime(noteFormat), fmt::arg("price", cost), fmt::arg("gold", gold),
                           fmt::arg("win", win));
    } catch (const fmt::format_error& e) {
        Engine::Log::Error(
            fmt::format("HintFrame: the note's format '{}' does not format: {}", noteFormat, e.what()));
        return fmt::format("A hint costs {} gold.", cost);
    }
}

void HintFrame::SayNoGold(int cost) {
    auto* controller = GameController::InstanceIfPresent();
    if (controller) controller->AlertSound();
    ZorelHaptic::Warning();
    Shake();
    // The sound, the haptic and the shake do not depend on the note, so a button without one still
    // answers the click.
    if (!note) return;
    if (noteLabel)
        noteLabel->SetText(NoteText(cost, SaveController::Money(), controller ? WinReward::GOLD : 0));
    note->SetActive(true);
    _noteLeft = noteSeconds;
}

void HintFrame::Shake() {
    // A shake under way ends where it started, so the new one swings about the rest place too.
    _shake.Kill(true);
    auto* rect = GetGameObject().GetComponent<Engine::UI::RectTransform>();
    auto* landscape = GetGameObject().GetComponent<Engine::UI::LandscapeRect>();
    float restX = rect ? rect->AnchoredPosition.x : 0.0f;
    float restLandscapeX = landscape ? landscape->AnchoredPosition.x : 0.0f;
    // Both rectangles, where present, move by the same offset from their own rest x. The handle is
    // checked and the components are looked up on each call, because the tween runs on after Shake
    // has returned.
    auto place = [self = Engine::Handle<HintFrame>(this), restX, restLandscapeX](float t) {
        if (!self) return;
        // The factor 1 - t makes the swings die away. At t = 1/16 the sine is at its first peak of
        // 1 and the offset is 8 * 15/16 = 7.5 pixels; at t = 1 it is 0.
        float offset =
            SHAKE_PIXELS * (1.0f - t) * std::sin(2.0f * std::numbers::pi_v<float> * SHAKE_SWINGS * t);
        if (auto* r = self->GetGameObject().GetComponent<Engine::UI::RectTransform>())
            r->AnchoredPosition.x = restX + offset;
        if (auto* l = self->GetGameObject().GetComponent<Engine::UI::LandscapeRect>())
            l->AnchoredPosition.x = restLandscapeX + offset;
    };
    // The tween's getter and setter share this value, and shared ownership keeps it alive for as
    // long as they need it.
    auto progress = std::make_shared<float>(0.0f);
    _shake = Engine::Tweens::To([progress] { return *progress; },
                                [progress, place](float t) {
                                    *progress = t;
                                    place(t);
                                },
                                1.0f, SHAKE_SECONDS)
                 .SetEase(Engine::Ease::Linear)
                 .LinkTo(GetGameObject())
                 .OnComplete([place] { place(1.0f); });
}

void HintFrame::ShowPrice() {
    int cost = NextPrice();
    // In 64 bits: an edited count may be anything, INT_MIN included.
    const auto free = std::int64_t{freeHints} - std::int64_t{SaveController::HintsUsed()};
    label->SetText(cost == 0 ? fmt::format("Hint ({} free)", free) : fmt::format("Hint ({})", cost));
}

void HintFrame::Offer(bool offer) {
    _offering = offer;
    _pulse.Kill();
    // A killed pulse may leave the scale anywhere between 1 and 1.1, so it is set back before the
    // button rests or pulses again.
    GetGameObject().GetTransform().SetLocalScale(glm::vec3(1.0f));
    if (offer)
        _pulse = Engine::Tweens::Scale(GetGameObject(), PULSE_SCALE, PULSE_SECONDS)
                     .SetLoops(-1, Engine::LoopType::Yoyo);
}

}  // namespace Zorel
