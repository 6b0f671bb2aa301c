#include "game/puzzle/PuzzleInput.h"

#include "engine/input/Input.h"
#include "game/puzzle/CubeMove.h"
#include "game/puzzle/ManualRotate.h"

namespace Zorel {

void PuzzleInput::Register() {
    Engine::TapReceivers::Register<CubeMove>([](CubeMove& cube) { cube.Select(); });
    // Only the active level's rotation component is active, so only its arrangement turns.
    Engine::DragReceivers::Register<ManualRotate>(
        [](ManualRotate& rotate, glm::vec2 delta) { rotate.RotateAB(delta); });
}

void PuzzleInput::Unregister() {
    Engine::TapReceivers::Unregister<CubeMove>();
    Engine::DragReceivers::Unregister<ManualRotate>();
}

}  // namespace Zorel
