// Hint: which cube the hint marks. Of the cubes that can leave now (not begun to leave, not bumping, no
// blocker left), the first in the level's order (the order they registered in) that the camera sees: a
// point of one of its faces on screen and not behind another cube (CubeSight). When no free cube is seen,
// the first free one all the same, and the caller turns the view to show it.
// The sight keeps its lattice and each cube's freedom from one choice to the next (CubeSight::Update): a
// choice is one walk over the list, resolving each cube once and reading again only what its flags say
// may have changed, then the sight lines from the free cubes, in order, up to the first seen point.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Object.h"
#include "game/puzzle/CubeSight.h"

class CubeMove;

namespace Engine {
class Camera;
}

namespace Zorel {

/// A cube that can leave now: in play, not moving, and with nothing in its way.
bool IsFree(const CubeMove& cube);

struct HintChoice {
    CubeMove* Cube = nullptr;  // none when no cube can leave
    bool Seen = false;         // seen from the current view
};

class Hint {
  public:
    /// Without a camera, the first free cube, taken as seen.
    HintChoice Choose(const std::vector<Engine::Handle<CubeMove>>& cubes, const Engine::Camera* camera,
                      glm::vec2 screenSize);
    /// The first free cube, seen or not; nullptr when none.
    static CubeMove* FirstFree(const std::vector<Engine::Handle<CubeMove>>& cubes);

  private:
    CubeSight _sight;
};

}  // namespace Zorel
