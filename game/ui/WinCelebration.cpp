#include "game/ui/WinCelebration.h"

#include "engine/core/Find.h"
#include "engine/scene_io/TypeRegistry.h"
#include "game/puzzle/GameController.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(WinCelebration);

void WinCelebration::Update() {
    if (_celebrated || !effect || !GameController::IsGamePlaying()) return;
    // Every cube has begun to leave, the tutorial's late one counted: the level is won, only not over.
    auto* controller = Engine::FindObjectOfType<GameController>();
    if (!controller || controller->Tally().CubesTotal() == 0 || controller->Tally().CubesLeft() > 0) return;
    _celebrated = true;
    effect->SetActive(true);
}

}  // namespace Zorel
