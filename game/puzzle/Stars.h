// Stars: what a cleared level earns, by its bumps - 3 for a clean clear, 2 for one or two bumps, 1 for
// more - and the best kept per level of the list beside the progress keys ("Stars<N>", N from 1 to the
// list's length, with their sum under "StarsTotal" so that the total costs one read). Past the list's end
// the levels come round again (of 100, level 101 is level 1), and so does their best: the keys stay as
// many as the levels, however long a player plays. A worse clear never lowers a level's best.
#pragma once

#include "engine/core/WorldLocal.h"

namespace Zorel {

class Stars {
  public:
    static constexpr int MAX = 3;

    static int ForBumps(int bumps);
    /// The best kept for the level number (LevelTotal's count), 0 when it was never cleared.
    static int Best(int levelNumber);
    /// Keeps `stars` for the level when it beats the best; returns the level's best afterwards.
    static int Record(int levelNumber, int stars);
    /// The sum of every level's best.
    static int Total();

    /// The level list's length, which level numbers come round by (0, the default: no list, every number
    /// its own key). The first time in a world, a save that kept a key per level number past the list's
    /// end has those folded into the level they played, the better best kept; the total stays as it was.
    static void SetLevelCount(int count);

    /// The stars of the last level won, for the win panel; set as the win begins.
    static int LastEarned() { return *_lastEarned; }
    static void SetLastEarned(int stars) { *_lastEarned = stars; }

  private:
    static inline Engine::WorldLocal<int> _lastEarned{MAX};
    static inline Engine::WorldLocal<int> _levelCount{0};
    static inline Engine::WorldLocal<bool> _folded{false};
};

}  // namespace Zorel
