// LevelRating: how hard a level plays, measured by a model of a new player rather than guessed from its
// size. The model player looks at the cubes still in play and taps, at random, one whose neighbouring
// cell on its arrow side is empty: it looks free. If none of the cube's listed blockers is still in
// play, the cube leaves; otherwise it bumps and stays, and the player has learnt nothing (the next
// pick is as random as the first). Should no cube look free, any cube still in play may be picked. So
// taps = cubes + bumps, and bumps grow where cubes look free but a cube further along the ray holds
// them: a level full of gaps, or one whose few free cubes hide among many that only look free.
//
// A rating plays the level with several seeds and reports the mean and spread, beside what the level's
// graph says (cubes, the longest chain, the cubes free at the start) and one score that orders levels:
// score = (taps + 2 x bumps) / 10, a bump weighing three taps - the tap itself and the search for
// another cube after it. A level of n cubes that never bumps scores n / 10.
#pragma once

#include <cstdint>
#include <vector>

#include "game/levels/LevelData.h"

namespace Zorel::Levels {

struct PlayCount {
    int Taps = 0;
    int Bumps = 0;
};

struct LevelRating {
    int Cubes = 0;
    int Depth = 0;
    int Free = 0;
    double Taps = 0;        // mean over the seeds
    double TapsSpread = 0;  // standard deviation over the seeds
    int TapsMin = 0, TapsMax = 0;
    double Bumps = 0;
    double BumpsSpread = 0;
    double Score = 0;
};

struct RateOptions {
    int Seeds = 20;
    /// The seeds are FirstSeed, FirstSeed + 1, ...
    std::uint64_t FirstSeed = 1;
};

/// Prepares a level once for many plays: its cells, what each cube looks at and what it waits on.
/// Throws std::runtime_error as Solve does (repeated ids, an unknown blocker, a cycle).
class ModelPlayer {
  public:
    explicit ModelPlayer(const LevelData& level);
    /// One play to the end with the given seed.
    PlayCount Play(std::uint64_t seed) const;

  private:
    std::vector<int> _ahead;                   // the cube on the neighbouring cell of the arrow side, or -1
    std::vector<std::vector<int>> _lookingAt;  // the cubes whose ahead cube this is
    std::vector<std::vector<int>> _unblocks;   // the cubes that list this one as a blocker
    std::vector<int> _waiting;                 // distinct listed blockers per cube
};

LevelRating Rate(const LevelData& level, const RateOptions& options = {});

}  // namespace Zorel::Levels
