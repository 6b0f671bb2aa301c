/*
 * Hands the list's levels to the GameController on the same object as the feed wakes, which has to
 * happen before the controller picks its level.
 */
#include "game/puzzle/LevelList.h"

#include "engine/core/Log.h"
#include "engine/scene_io/TypeRegistry.h"
#include "game/puzzle/GameController.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(LevelList);
ZOREL_REGISTER_COMPONENT(LevelListFeed);

void LevelListFeed::Awake() {
    auto* controller = GetComponent<GameController>();
    // When either is missing, the controller's own level entries stay as they were.
    if (controller == nullptr || !list) {
        Engine::Log::Error("LevelListFeed needs a GameController beside it and a LevelList to feed it.");
        return;
    }
    controller->level = list->Levels;
}

}  // namespace Zorel
