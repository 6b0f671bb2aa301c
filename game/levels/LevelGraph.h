// LevelGraph: what the geometry of a level says about its cubes. A cube's blockers are every cube on
// the ray from it along its direction, nearest first; a level can be won when the graph of blockers has
// no cycle, by tapping each cube after all of its blockers.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/levels/LevelData.h"

namespace Zorel::Levels {

/// For each cube, in the level's order, the ids of the cubes on its ray, nearest first. Cubes are put
/// in lines along each axis once (a hash of the other two coordinates, then a sort), so the cost is
/// n log n plus the size of the answer, never a pairwise scan.
/// Throws std::invalid_argument when the lists would hold more than MAX_BLOCKERS ids in all.
std::vector<std::vector<int>> ComputeBlockers(const LevelData& level);
inline constexpr std::size_t MAX_BLOCKERS = 5'000'000;

/// Replaces every cube's blockers with the computed ones.
void WriteBlockers(LevelData& level);

struct ValidateOptions {
    /// Set for the level played first: the tutorial shows one hint per cube that leaves.
    bool FirstLevel = false;
    int TutorialHints = 3;
    /// Only the rules without which the level cannot be played (the game's, when it builds a level);
    /// otherwise the authoring rules too (the geometry against the listed blockers, cells, the tutorial).
    bool PlayableOnly = false;
};

/// One broken level rule. The game and the level tool check a level by the same rules (CheckRules): the
/// game refuses a level that breaks one that is not Playable, the tool reports every one.
struct RuleBreak {
    /// A JSON pointer into the level file: "/cubes/3/blockers/0", "/tutorial/lateCube", "/cubes".
    std::string Place;
    /// The cube concerned; none for the level as a whole.
    std::optional<int> Cube;
    std::string Reason;
    /// The level can still be played and won (an authoring fault).
    bool Playable = false;
};

/// Every rule the level breaks, in the order of the file. Throws std::invalid_argument as
/// ComputeBlockers does (the authoring rules only).
std::vector<RuleBreak> CheckRules(const LevelData& level, const ValidateOptions& options);

/// The listed blockers as indices into the level's cubes, in the file's order, repeats kept; a blocker
/// that is no cube of the level is left out. One list for the whole level, not one per cube.
struct BlockerGraph {
    /// Cube i's blockers are To[First[i]] up to To[First[i + 1]].
    std::vector<std::size_t> First;
    std::vector<std::size_t> To;
    std::span<const std::size_t> Of(std::size_t cube) const {
        return std::span(To).subspan(First[cube], First[cube + 1] - First[cube]);
    }
};

/// CheckRules, handing back the graph it checked as well.
std::vector<RuleBreak> CheckRules(const LevelData& level, const ValidateOptions& options,
                                  BlockerGraph& graph);

/// One line per problem, "FILE: cube ID: reason" (or "FILE: reason" for the level as a whole); empty
/// when the level is sound.
std::vector<std::string> Validate(const LevelData& level, const std::string& file,
                                  const ValidateOptions& options);

struct Solution {
    /// Cube ids in a winning tap order: each after all of its blockers.
    std::vector<int> Order;
    /// The most cubes on one chain of blockers (a lone free cube is a chain of 1).
    int Depth = 0;
    /// Cubes free at the start.
    int Free = 0;
};

/// From the listed blockers. Throws std::runtime_error when ids repeat, a blocker is unknown or the
/// blockers form a cycle (Validate says which).
Solution Solve(const LevelData& level);

}  // namespace Zorel::Levels
