// CurveChart: the difficulty curve of a level sequence as an SVG picture, for the README and for a
// designer: three panels over the level number - the three model players' scores, each with its
// breathers marked; their estimated minutes with the limits of a sitting; and the cube count, the
// levels that need the careful player to turn marked.
#pragma once

#include <string>
#include <vector>

#include "game/levels/CurveRules.h"

namespace Zorel::Levels {

/// The whole SVG document.
std::string CurveChart(const std::vector<LevelRating>& levels, const CurveRules& rules = {});

}  // namespace Zorel::Levels
