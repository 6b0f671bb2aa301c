/*
 * Keeps the gold text in step with the player's money: set at once by Initialize and ReAssign,
 * counted step by step after an onGoldChanged event. The event's value goes into _targetGold and
 * starts a Count task, which runs on only while that target still stands, so an event with a
 * different total ends the older count. _currentGold is the number on display, and a new count
 * starts from it.
 */
#include "game/ui/GoldFrame.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/SaturatingMath.h"
#include "engine/core/Time.h"
#include "engine/scene_io/TypeRegistry.h"
#include "engine/task/Waits.h"
#include "game/save/SaveController.h"
#include "game/ui/CanvasEventController.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(GoldFrame);

void GoldFrame::Initialize() {
    FrameBase::Initialize();
    _currentGold = _targetGold = SaveController::Money();
    Write();
    _subscription = CanvasEventController::onGoldChanged->Subscribe(
        [self = Engine::Handle<GoldFrame>(this)](std::int32_t value) {
            if (self) self->OnGoldChanged(value);
        });
    _created = true;
}

void GoldFrame::ReAssign() {
    _currentGold = _targetGold = SaveController::Money();
    Write();
}

void GoldFrame::OnDestroy() {
    // Without _created, an object destroyed before Initialize would unsubscribe an id it was never
    // given.
    if (_created) CanvasEventController::onGoldChanged->Unsubscribe(_subscription);
}

void GoldFrame::Write() {
    goldText->SetText(std::to_string(_currentGold));
}

void GoldFrame::OnGoldChanged(std::int32_t targetValue) {
    _targetGold = targetValue;
    Count(targetValue).Forget();
}

Engine::Task<> GoldFrame::Count(std::int32_t target) {
    auto from = static_cast<float>(_currentGold);
    auto to = static_cast<float>(target);
    float left = animationDuration;
    auto token = DestroyToken();
    try {
        while (left >= 0.0f && _targetGold == target) {
            left -= Engine::Time::DeltaTime();
            // Counting from 100 to 200 over 1 second, 0.25 seconds gone gives progress 0.25 and
            // shows 125. The last pass takes left below zero, and the clamp holds progress at 1
            // there.
            float progress = std::clamp(1.0f - left / animationDuration, 0.0f, 1.0f);
            // Single-precision, halves to the even neighbour. Near the ends of the range a float rounds
            // past them (2147483647 is 2^31 as a float), so the shown value is held inside.
            _currentGold = Engine::ClampToInt32(std::nearbyint(from + (to - from) * progress));
            Write();
            co_await Engine::NextFrame(token);
        }
    } catch (const Engine::OperationCanceledError&) {
    }
}

}  // namespace Zorel
