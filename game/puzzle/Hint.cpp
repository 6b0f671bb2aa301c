/*
 * Walks the cubes in list order and returns the first free one in sight, or else the first free
 * one marked as unseen.
 */
#include "game/puzzle/Hint.h"

#include "game/puzzle/CubeMove.h"

namespace Zorel {

// The blocker search comes last, so it runs only for a cube that is neither complete nor moving.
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
    // With no view to test, Seen is true whenever a cube is found, so the caller has nothing to
    // turn.
    if (!camera) {
        auto* first = FirstFree(cubes);
        return {first, first != nullptr};
    }
    // Must run before Free and Seen are read, since both answer from the state it refreshes.
    _sight.Update(cubes, *camera, screenSize);
    const auto& free = _sight.Free();
    for (auto* cube : free)
        if (_sight.Seen(*cube)) return {cube, true};
    return {free.empty() ? nullptr : free.front(), false};
}

}  // namespace Zorel
