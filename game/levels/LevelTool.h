// LevelTool: the commands of zorel-levels, callable from tests. Each writes its report to `out`, its
// problems to `err`, and returns the exit status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "game/levels/LevelGenerator.h"

namespace Zorel::Levels {

/// Rewrites each file with the blockers its geometry gives. 1 when a file cannot be read or written.
int RunBlockers(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);

/// Checks each file; the first is the level played first when `firstIsTutorial` is set. One line per
/// problem on `out`, "FILE: cube ID: reason"; 1 when there is any.
int RunValidate(const std::vector<std::string>& files, bool firstIsTutorial, int tutorialHints,
                std::ostream& out);

/// "order: ID ID ...", "depth: N", "free: N".
int RunSolve(const std::string& file, std::ostream& out, std::ostream& err);

/// One line per level: cubes, depth, free at start, the model player's expected taps and bumps with
/// their spread over `seeds` plays, and the score (LevelRating); then, for more than one file, whether
/// the files in the order given keep the curve rules. 1 when a file cannot be read or played.
int RunRate(const std::vector<std::string>& files, int seeds, std::ostream& out, std::ostream& err);

/// Rates every level of `folder` in play order, writes the chart to `svgFile` (when not empty), and
/// prints the curve's key figures and each broken rule; 1 when a rule is broken or a level cannot be
/// rated.
int RunCurve(const std::string& folder, const std::string& svgFile, int seeds, std::ostream& out,
             std::ostream& err);

/// The level's text on `out`, or into `outFile` when it is not empty.
int RunGenerate(const GenerateOptions& options, const std::string& outFile, std::ostream& out,
                std::ostream& err);

/// "box", "pyramid", "ring", "random", "mask", "hollow", "bridge"; false for anything else.
bool ParseShape(const std::string& name, Shape& shape);
/// "3", "4x3", "5x4x3": whole numbers above 0 joined by 'x'; false for anything else.
bool ParseSize(const std::string& text, std::vector<int>& size);

}  // namespace Zorel::Levels
