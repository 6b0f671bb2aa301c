/*
 * Polls the game state in Update, so whatever starts a level need not notify this component.
 */
#include "game/ui/LeavesWhenPlaying.h"

#include "engine/core/GameObject.h"
#include "engine/scene_io/TypeRegistry.h"
#include "game/puzzle/GameController.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(LeavesWhenPlaying);

void LeavesWhenPlaying::Update() {
    if (GameController::IsGamePlaying()) GetGameObject().SetActive(false);
}

}  // namespace Zorel
