// The level cycle's side of the UI: the panels it opens, the re-binding after a reload and the gold
// event. All go through the UI controller and the event hub, which persist across scene loads.
#include "game/puzzle/GameController.h"
#include "game/ui/CanvasEventController.h"
#include "game/ui/UIController.h"

namespace Zorel {

void GameController::OpenPanel(const std::string& tagName) {
    if (auto* ui = UIController::Instance()) ui->Open(tagName);
}

void GameController::ReAssignUi() {
    if (auto* ui = UIController::Instance()) ui->ReAssign();
}

void GameController::RaiseGoldChanged(int money) {
    if (!CanvasEventController::onGoldChanged->Empty()) CanvasEventController::onGoldChanged->Invoke(money);
}

}  // namespace Zorel
