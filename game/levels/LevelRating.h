// LevelRating: how hard a level plays, measured by three models of a player rather than guessed from its
// size. Each plays the level to the end, many times with seeded random choices; a tap on a cube leaves
// it when none of its listed blockers is still in play, and bumps it otherwise (it stays).
//
// - The looking player taps, at random, a cube whose neighbouring cell on its arrow side is empty: it
//   looks free. It learns nothing from a bump. Should no cube look free, any cube in play may be picked.
// - The hasty player taps any cube still in play, at random; a bump costs it a tap and nothing more.
// - The careful player taps only a cube that is free (nothing in play on its ray) and that it can see
//   from where it looks (StartView: the level's start view, the game's three-quarter camera, first).
//   When it sees no free cube it turns the level a quarter about the vertical, then looks from below,
//   until one shows (each change of view is a turn, counted apart from the taps); it never bumps.
//
// Per player the rating reports the mean and spread of the taps, bumps and turns, one score that orders
// levels, score = (taps + 2 x bumps + 2 x turns) / 10 - a bump or a turn weighing three taps, the tap or
// turn itself and the search after it - and the minutes a person would take: 1.2 s a cube cleared and
// 2 s for the level, and 0.8 s more a bump. Beside them, what the level's graph says: the cubes, the
// longest chain, the cubes free at the start.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/levels/LevelData.h"
#include "game/levels/StartView.h"

namespace Zorel::Levels {

enum class Player { Looking, Hasty, Careful };
inline constexpr std::array<Player, 3> PLAYERS{Player::Looking, Player::Hasty, Player::Careful};
std::string_view NameOf(Player player);

struct PlayCount {
    int Taps = 0;
    int Bumps = 0;
    int Turns = 0;
};

struct PlayerRating {
    double Taps = 0;        // mean over the seeds
    double TapsSpread = 0;  // standard deviation over the seeds
    int TapsMin = 0, TapsMax = 0;
    double Bumps = 0;
    double BumpsSpread = 0;
    double Turns = 0;
    double TurnsSpread = 0;
    double Score = 0;
    double Seconds = 0;  // the estimated time of a play
};

struct LevelRating {
    int Cubes = 0;
    int Depth = 0;
    int Free = 0;
    /// The cube positions, moved so that their lowest corner is at the origin and sorted: two levels of
    /// the same arrangement have the same.
    std::vector<glm::ivec3> Arrangement;
    std::array<PlayerRating, 3> Players;

    const PlayerRating& Of(Player p) const { return Players[static_cast<std::size_t>(p)]; }
    PlayerRating& Of(Player p) { return Players[static_cast<std::size_t>(p)]; }
};

/// The estimated seconds of a play: 1.2 s a cube, 2 s for the level, 0.8 s a bump.
double PlaySeconds(int cubes, double bumps);

struct RateOptions {
    int Seeds = 20;
    /// The seeds are FirstSeed, FirstSeed + 1, ...
    std::uint64_t FirstSeed = 1;
};

/// Prepares a level once for many plays: its cells, what each cube looks at and what it waits on.
/// Throws std::runtime_error as Solve does (repeated ids, an unknown blocker, a cycle).
class ModelPlayer {
  public:
    explicit ModelPlayer(const LevelData& level, Player kind = Player::Looking);
    /// One play to the end with the given seed.
    PlayCount Play(std::uint64_t seed) const;

  private:
    PlayCount PlayCareful(std::uint64_t seed) const;

    Player _kind;
    std::vector<glm::vec3> _views;  // the careful player's eyes, the start view first
    std::vector<glm::vec3> _positions;
    Sightlines _sight;
    std::vector<char> _hasAhead;                       // a cube on the neighbouring cell of the arrow side
    std::vector<std::vector<std::size_t>> _lookingAt;  // the cubes whose ahead cube this is
    std::vector<std::vector<std::size_t>> _unblocks;   // the cubes that list this one as a blocker
    std::vector<std::size_t> _waiting;                 // distinct listed blockers per cube
};

LevelRating Rate(const LevelData& level, const RateOptions& options = {});

}  // namespace Zorel::Levels
