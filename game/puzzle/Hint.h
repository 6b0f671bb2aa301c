// Hint: which cube the hint marks. The one `zorel-levels solve` would tap next among the cubes still in
// play: of the cubes that can leave now, the first in the level's order (the order they registered in).
// A scan that stops at the first free cube, so it stays within a frame on the biggest levels.
#pragma once

#include <vector>

#include "engine/core/Object.h"

class CubeMove;

namespace Zorel {

class Hint {
  public:
    /// A cube that has not begun to leave, is not bumping and has no blocker left; nullptr when none.
    static CubeMove* Choose(const std::vector<Engine::Handle<CubeMove>>& cubes);
};

}  // namespace Zorel
