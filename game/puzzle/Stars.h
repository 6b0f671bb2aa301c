// Stars: what a cleared level earns, by its bumps - 3 for a clean clear, 2 for one or two bumps, 1 for
// more - and the best kept per level number beside the progress keys ("Stars<N>", with their sum under
// "StarsTotal" so that the total costs one read). A worse clear never lowers a level's best.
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

    /// The stars of the last level won, for the win panel; set as the win begins.
    static int LastEarned() { return *_lastEarned; }
    static void SetLastEarned(int stars) { *_lastEarned = stars; }

  private:
    static inline Engine::WorldLocal<int> _lastEarned{MAX};
};

}  // namespace Zorel
