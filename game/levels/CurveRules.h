// CurveRules: what the sequence of levels must look like to the model player (LevelRating), so that a
// new player meets a curve worth staying for: a gentle start, no cliff, a breather now and then, and no
// level longer than a sitting. The shipped levels are made to these rules and a test holds them there.
#pragma once

#include <string>
#include <vector>

#include "game/levels/LevelRating.h"

namespace Zorel::Levels {

struct CurveRules {
    /// From the fourth level on, no score above this times the highest of the three before it.
    double MaxRise = 1.5;
    /// A breather scores at most this times the highest of the three before it.
    double BreatherDrop = 0.75;
    /// Breathers come every MinGap to MaxGap levels, counted from the first level; the last one is
    /// at most MaxGap levels from the end.
    int MinGap = 5;
    int MaxGap = 7;
    /// The first EarlyLevels levels have fewer cubes and fewer expected taps than these.
    int EarlyLevels = 15;
    int EarlyCubes = 60;
    double EarlyTaps = 120;
    /// Before this level only the tutorial (the first) may start with a single free cube.
    int SingleFreeFrom = 20;
    /// No level's expected taps reach this.
    double MaxTaps = 600;
};

/// Level numbers (1 on) that are breathers by the rules' measure.
std::vector<int> Breathers(const std::vector<LevelRating>& levels, const CurveRules& rules = {});

/// One line per broken rule, "level N: reason"; empty when the sequence keeps them all. Between
/// breathers the curve rises: a level that is no breather scores at least as much as the last level
/// before it that is none.
std::vector<std::string> CurveProblems(const std::vector<LevelRating>& levels, const CurveRules& rules = {});

}  // namespace Zorel::Levels
