#include "game/levels/CurveRules.h"

#include <algorithm>

#include <fmt/format.h>

namespace Zorel::Levels {
namespace {

// The highest score of the (up to) three levels before index i.
double HighestBefore(const std::vector<LevelRating>& levels, std::size_t i) {
    double high = 0;
    for (std::size_t k = i >= 3 ? i - 3 : 0; k < i; ++k) high = std::max(high, levels[k].Score);
    return high;
}

}  // namespace

std::vector<int> Breathers(const std::vector<LevelRating>& levels, const CurveRules& rules) {
    std::vector<int> out;
    for (std::size_t i = 3; i < levels.size(); ++i)
        if (levels[i].Score <= rules.BreatherDrop * HighestBefore(levels, i))
            out.push_back(static_cast<int>(i + 1));
    return out;
}

std::vector<std::string> CurveProblems(const std::vector<LevelRating>& levels, const CurveRules& rules) {
    std::vector<std::string> problems;
    auto report = [&](std::size_t i, const std::string& reason) {
        problems.push_back(fmt::format("level {}: {}", i + 1, reason));
    };
    auto breathers = Breathers(levels, rules);
    auto isBreather = [&](std::size_t i) {
        return std::find(breathers.begin(), breathers.end(), static_cast<int>(i + 1)) != breathers.end();
    };

    double lastRising = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        auto& r = levels[i];
        double high = HighestBefore(levels, i);
        if (i >= 3 && r.Score > rules.MaxRise * high)
            report(i, fmt::format("score {:.1f} is above {} x {:.1f}, the highest of the three before it",
                                  r.Score, rules.MaxRise, high));
        if (!isBreather(i)) {
            if (r.Score < lastRising)
                report(i, fmt::format("score {:.1f} falls below {:.1f} without being a breather", r.Score,
                                      lastRising));
            lastRising = std::max(lastRising, r.Score);
        }
        if (static_cast<int>(i) < rules.EarlyLevels && r.Cubes >= rules.EarlyCubes)
            report(i, fmt::format("{} cubes among the first {} levels (under {})", r.Cubes, rules.EarlyLevels,
                                  rules.EarlyCubes));
        if (static_cast<int>(i) < rules.EarlyLevels && r.Taps >= rules.EarlyTaps)
            report(i, fmt::format("{:.0f} expected taps among the first {} levels (under {})", r.Taps,
                                  rules.EarlyLevels, rules.EarlyTaps));
        if (i > 0 && static_cast<int>(i + 1) < rules.SingleFreeFrom && r.Free <= 1)
            report(i, fmt::format("a single free cube at the start, before level {}", rules.SingleFreeFrom));
        if (r.Taps >= rules.MaxTaps)
            report(i, fmt::format("{:.0f} expected taps (under {})", r.Taps, rules.MaxTaps));
    }

    int last = 1;
    for (int b : breathers) {
        if (b - last < rules.MinGap && last != 1)
            report(static_cast<std::size_t>(b - 1),
                   fmt::format("a breather only {} levels after the one at level {}", b - last, last));
        if (b - last > rules.MaxGap)
            report(
                static_cast<std::size_t>(b - 1),
                fmt::format("{} levels without a breather before it (at most {})", b - last, rules.MaxGap));
        last = b;
    }
    auto count = static_cast<int>(levels.size());
    if (count - last > rules.MaxGap)
        report(static_cast<std::size_t>(count - 1),
               fmt::format("the last {} levels hold no breather (at most {})", count - last, rules.MaxGap));
    return problems;
}

}  // namespace Zorel::Levels
