// CurveChart: the difficulty curve of a level sequence as an SVG picture, for the README and for a
// designer: three panels over the level number - the model player's score with the breathers marked,
// its expected taps with their spread and the length limit, and the cube count.
#pragma once

#include <string>
#include <vector>

#include "game/levels/CurveRules.h"

namespace Zorel::Levels {

/// The whole SVG document.
std::string CurveChart(const std::vector<LevelRating>& levels, const CurveRules& rules = {});

}  // namespace Zorel::Levels
