// Hint: which cube the hint marks. Of the cubes that can leave now (not begun to leave, not bumping, no
// blocker left), the first in the level's order (the order they registered in) that the camera sees: a
// point of one of its faces on screen and not behind another cube (CubeSight). When no free cube is seen,
// the first free one all the same, and the caller turns the view to show it.
// One walk over the cubes both finds the free ones and puts the cubes in play on the lattice, resolving
// each cube once; the sight lines are walked only from free cubes, in order, up to the first seen point.
// The lattice's and the free list's storage is kept from one choice to the next, so that a choice on the
// biggest levels stays well within a frame and, once made, allocates nothing.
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
    std::vector<CubeMove*> _free;  // this choice's free cubes, in the list's order
};

}  // namespace Zorel
