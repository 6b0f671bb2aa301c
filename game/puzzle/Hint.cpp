#include "game/puzzle/Hint.h"

#include "game/puzzle/CubeMove.h"

namespace Zorel {

CubeMove* Hint::Choose(const std::vector<Engine::Handle<CubeMove>>& cubes) {
    for (auto& cube : cubes)
        if (cube && !cube->IsComplete && !cube->IsMoving() && !cube->FirstBlocker()) return cube.Get();
    return nullptr;
}

}  // namespace Zorel
