#include "game/ui/WinPanel.h"

#include "engine/core/Log.h"
#include "engine/scene_io/TypeRegistry.h"
#include "game/puzzle/GameController.h"
#include "game/puzzle/SceneLoader.h"
#include "game/puzzle/Stars.h"
#include "game/ui/UIController.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(WinPanel);

void WinPanel::Initialize() {
    PanelBase::Initialize();
    Engine::Log::Info("Win Panel is Created");
}

Engine::Task<> WinPanel::Show() {
    if (stars) stars->Play(Stars::LastEarned());
    _shown = true;
    co_await PanelBase::Show();
}

Engine::Task<> WinPanel::Hide() {
    co_await PanelBase::Hide();
}

void WinPanel::OnContinueButtonClick() {
    // Pressed during the show, the hide starts from there; the hide is what the flow waits for.
    if (!_shown || !ChooseOnce()) return;
    ContinueRoutine().Forget();
}

Engine::Task<> WinPanel::ContinueRoutine() {
    try {
        co_await Hide();
        co_await SceneLoader::LoadScene();
    } catch (const Engine::OperationCanceledError&) {
        // The panel went while its hide waited: no reload, no reopening.
        co_return;
    }
    // The new scene's controller re-binds the UI; the panels are opened through the persistent UI controller.
    if (auto* controller = GameController::Instance()) controller->NewSceneLoaded();
    if (auto* ui = UIController::Instance()) {
        ui->Open("PreGame");
        ui->Open("InGame");
    }
}

}  // namespace Zorel
