#include "game/puzzle/PuzzleInput.h"

#include "engine/core/Find.h"
#include "engine/input/Input.h"
#include "game/puzzle/CubeMove.h"
#include "game/puzzle/GameController.h"
#include "game/puzzle/ManualRotate.h"

namespace Zorel {

void PuzzleInput::Register() {
    Engine::TapReceivers::Register<CubeMove>([](CubeMove& cube) {
        // A level opens under its start button, whose tap starts it and passes on to the cube. A tap that
        // reaches a cube of a level not yet started came past no button (in the frame between a reload
        // and the pre-game panel's return): it would play a level whose start nobody has heard of.
        auto* controller = Engine::FindObjectOfType<GameController>();
        if (controller && !controller->HasStarted() && !GameController::IsGamePlaying()) return;
        cube.Select();
    });
    // Only the active level's rotation component is active, so only its arrangement turns.
    Engine::DragReceivers::Register<ManualRotate>(
        [](ManualRotate& rotate, glm::vec2 delta) { rotate.RotateAB(delta); });
}

void PuzzleInput::Unregister() {
    Engine::TapReceivers::Unregister<CubeMove>();
    Engine::DragReceivers::Unregister<ManualRotate>();
}

}  // namespace Zorel
