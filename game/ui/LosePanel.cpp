/*
 * Offers the two ways on from a lost level and lets one showing lead to one choice. Initialize
 * wires the buttons, Show sets the price and decides whether keeping going is on offer, and both
 * handlers ignore taps until isAnimationEnded is true.
 */
#include "game/ui/LosePanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene_io/TypeRegistry.h"
#include "game/puzzle/GameController.h"
#include "game/save/SaveController.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(LosePanel);

void LosePanel::Initialize() {
    PanelBase::Initialize();
    auto self = Engine::Handle<LosePanel>(this);
    if (retryButton)
        retryButton->AddListener([self] {
            if (self) self->OnRetry();
        });
    if (keepGoingButton)
        keepGoingButton->AddListener([self] {
            if (self) self->OnKeepGoing();
        });
}

Engine::Task<> LosePanel::Show() {
    if (keepGoingButton)
        keepGoingButton->GetGameObject().SetActive(SaveController::Money() >= keepGoingPrice);
    if (priceLabel) priceLabel->SetText(std::to_string(keepGoingPrice));
    Engine::Log::Info("Out of hearts");
    co_await PanelBase::Show();
}

void LosePanel::OnRetry() {
    // The animation is tested first, so a tap that comes too early does not use up the one choice.
    if (!isAnimationEnded || !ChooseOnce()) return;
    RetryRoutine().Forget();
}

Engine::Task<> LosePanel::RetryRoutine() {
    try {
        co_await Hide();
    } catch (const Engine::OperationCanceledError&) {
        // A cancelled hide ends the routine here, without a restart.
        co_return;
    }
    // The controller of the lost level is still the scene's: the reload comes after the hide.
    if (auto* controller = GameController::Instance()) controller->Restart();
}

void LosePanel::OnKeepGoing() {
    if (!isAnimationEnded || Chosen() || SaveController::Money() < keepGoingPrice) return;
    auto* controller = GameController::InstanceIfPresent();
    // The choice is claimed and the gold taken only after KeepGoing succeeds; if it refuses,
    // nothing is paid and Retry can still be chosen. That is why the test above asks Chosen, which
    // claims nothing.
    if (!controller || !controller->KeepGoing()) return;
    ChooseOnce();
    GameController::AddGold(static_cast<float>(-keepGoingPrice));
    Hide().Forget();
}

}  // namespace Zorel
