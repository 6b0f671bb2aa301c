// CurveRules: what the sequence of levels must look like to each model player (LevelRating), so that a
// player of any kind meets a curve worth staying for: a gentle start, no cliff, a breather now and then,
// levels that fit a sitting, and no level that is only a matter of tapping everything. The shipped levels
// are made to these rules and a test holds them there.
//
// The three players (LevelRating.h):
// - looking: taps at random a cube whose next cell on its arrow side is empty (it looks free); the
//   level tool's first model.
// - hasty: taps at random any cube still in play; a bump costs it a tap.
// - careful: taps only a free cube it can see from its view, the level's start view first; when none
//   shows, it turns the level (a quarter about the vertical, then from below), the turns counted apart.
//
// For every player, on its own score: from the fourth level no score above MaxRise times the highest of
// the three before it; a breather (a score at most BreatherDrop times the highest of the three before
// it) every MinGap to MaxGap levels, the first within MaxGap of level 1 and the last within MaxGap of
// the end; after the first MostlyFreeFrom - 1 levels, no level with more than MostlyFree of its cubes
// free at the start unless it is a breather. As before, the first EarlyLevels levels small (fewer than
// EarlyCubes cubes and EarlyTaps taps of the looking player), and a single free cube only on the
// tutorial before SingleFreeFrom. For the level: at most MaxCubes cubes, no two levels of the same
// arrangement, from TimedFrom the careful player's time within CarefulSeconds and the hasty player's under
// HastyMaxSeconds, and from TurnsFrom at least one level that needs a turn (the careful player turns
// TurnNeeded times or more, on the mean) in every TurnWindow levels in a row.
#pragma once

#include <string>
#include <vector>

#include "game/levels/LevelRating.h"

namespace Zorel::Levels {

struct CurveRules {
    double MaxRise = 1.5;
    double BreatherDrop = 0.75;
    int MinGap = 5;
    int MaxGap = 7;
    int EarlyLevels = 15;
    int EarlyCubes = 60;
    double EarlyTaps = 120;
    int SingleFreeFrom = 20;
    int MaxCubes = 150;
    int MostlyFreeFrom = 16;
    double MostlyFree = 0.8;
    int TimedFrom = 8;
    double CarefulMinSeconds = 30;
    double CarefulMaxSeconds = 180;
    double HastyMaxSeconds = 360;
    int TurnsFrom = 20;
    int TurnWindow = 10;
    double TurnNeeded = 1.0;
};

/// Level numbers (1 on) that are breathers for the player by the rules' measure.
std::vector<int> Breathers(const std::vector<LevelRating>& levels, Player player,
                           const CurveRules& rules = {});

/// Level numbers (1 on) whose careful player needs a turn.
std::vector<int> TurnLevels(const std::vector<LevelRating>& levels, const CurveRules& rules = {});

/// One line per broken rule, "level N: reason" (with the player's name first for a player's rule);
/// empty when the sequence keeps them all.
std::vector<std::string> CurveProblems(const std::vector<LevelRating>& levels, const CurveRules& rules = {});

}  // namespace Zorel::Levels
