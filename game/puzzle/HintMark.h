// HintMark: the cube the hint button has marked. The choice is Hint's; a mark nobody can see is no hint,
// so when the chosen cube is out of sight its arrangement turns until the cube's way out faces the player.
// The mark lasts until the cube begins to leave.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/puzzle/Hint.h"

class CubeMove;

namespace Zorel {

class HintMark {
  public:
    /// Marks the cube Hint::Choose picks among `cubes`, seen by the active camera on the current screen;
    /// false, marking nothing, when none can leave.
    bool Mark(const std::vector<Engine::Handle<CubeMove>>& cubes);
    /// The marked cube until it begins to leave, or nullptr.
    CubeMove* Cube() const;

  private:
    Engine::Handle<CubeMove> _hinted;
    Hint _choice;  // kept: its storage serves every hint of the level
};

}  // namespace Zorel
