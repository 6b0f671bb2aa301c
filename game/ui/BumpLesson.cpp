/*
 * Works the condition out afresh each frame from the controller, the level total and the cubes,
 * and touches the graphics only when the answer changes.
 */
#include "game/ui/BumpLesson.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/scene_io/TypeRegistry.h"
#include "game/puzzle/CubeMove.h"
#include "game/puzzle/GameController.h"
#include "game/save/SaveController.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(BumpLesson);

void BumpLesson::Update() {
    auto* controller = GameController::InstanceIfPresent();
    bool show = controller && GameController::IsGamePlaying() && SaveController::LevelTotal() == 1 &&
                controller->Tally().BumpsInARow() > 0 &&
                std::any_of(controller->CubeList.begin(), controller->CubeList.end(), [](const auto& cube) {
                    return cube && !cube->IsComplete && cube->FirstBlocker() != nullptr;
                });
    if (show != _showing) Show(show);
}

void BumpLesson::Show(bool show) {
    // Awake calls this directly with false: _showing starts false, so Update alone would see no
    // change and leave the graphics as the scene set them.
    _showing = show;
    if (auto* own = GetGameObject().GetComponent<Engine::UI::Graphic>()) own->SetEnabled(show);
    for (auto& graphic : quiet)
        if (graphic) graphic->SetEnabled(!show);
}

}  // namespace Zorel
