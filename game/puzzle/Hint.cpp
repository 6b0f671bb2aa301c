#include "game/puzzle/Hint.h"

#include <optional>

#include "game/puzzle/CubeMove.h"
#include "game/puzzle/CubeSight.h"

namespace Zorel {

bool IsFree(const CubeMove& cube) {
    return !cube.IsComplete && !cube.IsMoving() && !cube.FirstBlocker();
}

CubeMove* Hint::FirstFree(const std::vector<Engine::Handle<CubeMove>>& cubes) {
    // Each handle resolved once: on the biggest levels the scan is mostly resolving.
    for (auto& handle : cubes)
        if (auto* cube = handle.Get(); cube && IsFree(*cube)) return cube;
    return nullptr;
}

HintChoice Hint::Choose(const std::vector<Engine::Handle<CubeMove>>& cubes, const Engine::Camera* camera,
                        glm::vec2 screenSize) {
    HintChoice choice;
    choice.Cube = FirstFree(cubes);
    if (!choice.Cube || !camera) {
        choice.Seen = choice.Cube != nullptr;
        return choice;
    }
    // The lattice is built only once a free cube is known to exist.
    std::optional<CubeSight> sight;
    sight.emplace(cubes, *camera, screenSize);
    for (auto& handle : cubes)
        if (auto* cube = handle.Get(); cube && IsFree(*cube) && sight->Seen(*cube)) return {cube, true};
    return choice;
}

}  // namespace Zorel
