#include "game/puzzle/Hint.h"

#include "game/puzzle/CubeMove.h"

namespace Zorel {

CubeMove* Hint::Choose(const std::vector<Engine::Handle<CubeMove>>& cubes) {
    // Each handle resolved once: on the biggest levels the scan is mostly resolving.
    for (auto& handle : cubes)
        if (auto* cube = handle.Get();
            cube && !cube->IsComplete && !cube->IsMoving() && !cube->FirstBlocker())
            return cube;
    return nullptr;
}

}  // namespace Zorel
