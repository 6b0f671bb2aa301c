#include "game/ui/HintFrame.h"

#include <fmt/format.h>

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/SaturatingMath.h"
#include "engine/scene_io/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "game/puzzle/GameController.h"
#include "game/save/SaveController.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(HintFrame);

namespace {
constexpr float PULSE_SCALE = 1.1f;
constexpr float PULSE_SECONDS = 0.6f;
}  // namespace

void HintFrame::Initialize() {
    FrameBase::Initialize();
    ShowPrice();
}

void HintFrame::ReAssign() {
    Offer(false);
    ShowPrice();
}

int HintFrame::NextPrice() const {
    return SaveController::HintsUsed() < freeHints ? 0 : price;
}

void HintFrame::OnClick() {
    auto* controller = GameController::InstanceIfPresent();
    // One mark at a time: a second click while it shows would pay for nothing.
    if (!controller || controller->HintedCube()) return;
    int cost = NextPrice();
    if (SaveController::Money() < cost) return;
    if (!controller->MarkHint()) return;
    SaveController::SetHintsUsed(Engine::SaturatingAdd(SaveController::HintsUsed(), 1));
    if (cost > 0) GameController::AddGold(static_cast<float>(-cost));
    Offer(false);
    ShowPrice();
}

void HintFrame::Update() {
    auto* controller = GameController::InstanceIfPresent();
    bool stuck =
        controller && GameController::IsGamePlaying() && !controller->HintedCube() &&
        (controller->BumpsInARow() >= bumpsToOffer || controller->IdleSeconds() >= idleSecondsToOffer);
    if (stuck != _offering) Offer(stuck);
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
    GetGameObject().GetTransform().SetLocalScale(glm::vec3(1.0f));
    if (offer)
        _pulse = Engine::Tweens::Scale(GetGameObject(), PULSE_SCALE, PULSE_SECONDS)
                     .SetLoops(-1, Engine::LoopType::Yoyo);
}

}  // namespace Zorel
