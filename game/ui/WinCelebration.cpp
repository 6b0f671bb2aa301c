#include "game/ui/WinCelebration.h"

#include "engine/core/Find.h"
#include "engine/scene_io/TypeRegistry.h"
#include "game/puzzle/GameController.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(WinCelebration);

void WinCelebration::Update() {
    if (_celebrated || !effect) return;
    if (GameController::IsGamePlaying()) {
        _sawPlay = true;
        return;
    }
    auto* controller = Engine::FindObjectOfType<GameController>();
    if (!_sawPlay || !controller || !controller->CubeList.empty()) return;
    _celebrated = true;
    effect->SetActive(true);
}

}  // namespace Zorel
