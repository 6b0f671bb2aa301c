// INTERIM until the UI controller lands: the level cycle's calls into the UI.
#include "game/puzzle/GameController.h"

namespace Zorel {
void GameController::OpenPanel(const std::string&) {}
void GameController::ReAssignUi() {}
void GameController::RaiseGoldChanged(int) {}
}  // namespace Zorel
