/*
 * Tests a sequence of rated levels against the curve rules and words each breach as a line of
 * text. Breathers and turn levels are worked out first, as lists of level numbers from 1, while
 * the ratings are indexed from 0; the conversions between the two run through the whole code. The
 * checks go player by player, then level by level, then over windows of levels, and a map keyed by
 * index brings the findings into level order.
 */
#include "game/levels/CurveRules.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

namespace Zorel::Levels {
namespace {

// The highest score of the (up to) three levels before index i.
double HighestBefore(const std::vector<LevelRating>& levels, std::size_t i, Player p) {
    double high = 0;
    // The test on i keeps the unsigned i - 3 from wrapping round. For i = 0 there is nothing to
    // look at and the result is 0.
    for (std::size_t k = i >= 3 ? i - 3 : 0; k < i; ++k) high = std::max(high, levels[k].Of(p).Score);
    return high;
}

std::string Minutes(double seconds) {
    // Fractions are cut off, not rounded: 95.9 s reads "1:35", so a time just over a limit can
    // print the same as the limit.
    return fmt::format("{}:{:02}", static_cast<int>(seconds) / 60, static_cast<int>(seconds) % 60);
}

}  // namespace

std::vector<int> Breathers(const std::vector<LevelRating>& levels, Player p, const CurveRules& rules) {
    std::vector<int> out;
    // Starts at the fourth level, the first with three before it. With a BreatherDrop of 0.5 and
    // scores 10, 20, 16, 9, level 4 is a breather, as 9 is at most 0.5 * 20.
    for (std::size_t i = 3; i < levels.size(); ++i)
        if (levels[i].Of(p).Score <= rules.BreatherDrop * HighestBefore(levels, i, p))
            out.push_back(static_cast<int>(i + 1));
    return out;
}

std::vector<int> TurnLevels(const std::vector<LevelRating>& levels, const CurveRules& rules) {
    std::vector<int> out;
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i].Of(Player::Careful).Turns >= rules.TurnNeeded) out.push_back(static_cast<int>(i + 1));
    return out;
}

std::vector<std::string> CurveProblems(const std::vector<LevelRating>& levels, const CurveRules& rules) {
    // Gathered per level, then in level order, so that a level's problems read together.
    std::multimap<std::size_t, std::string> found;
    // A multimap keeps equal keys in the order they were added, so a level's player findings stand
    // before its general ones.
    auto report = [&](std::size_t i, const std::string& reason) { found.emplace(i, reason); };
    auto count = static_cast<int>(levels.size());

    for (Player p : PLAYERS) {
        auto name = std::string(NameOf(p)) + ": ";
        auto breathers = Breathers(levels, p, rules);
        auto isBreather = [&](std::size_t i) {
            return std::find(breathers.begin(), breathers.end(), static_cast<int>(i + 1)) != breathers.end();
        };
        for (std::size_t i = 0; i < levels.size(); ++i) {
            auto& r = levels[i];
            double score = r.Of(p).Score, high = HighestBefore(levels, i, p);
            // Needs three earlier levels, as HighestBefore would otherwise compare with fewer, or
            // with 0 for the first level.
            if (i >= 3 && score > rules.MaxRise * high)
                report(i,
                       fmt::format("{}score {:.1f} is above {} x {:.1f}, the highest of the three before it",
                                   name, score, rules.MaxRise, high));
            // Judged per player, so one level can be reported once for each player to whom it is
            // no breather.
            if (static_cast<int>(i + 1) >= rules.MostlyFreeFrom && r.Free > rules.MostlyFree * r.Cubes &&
                !isBreather(i))
                report(i, fmt::format("{}{} of {} cubes free at the start, and no breather", name, r.Free,
                                      r.Cubes));
        }
        // Stands both for the start of the sequence and for "no breather yet"; the two cannot be
        // confused with a real one, since the earliest breather is level 4. The first breather is
        // thus exempt from MinGap but not from MaxGap: with a MaxGap of 10, a first breather at
        // level 12 is reported, 11 levels on.
        int last = 1;
        for (int b : breathers) {
            if (b - last < rules.MinGap && last != 1)
                report(static_cast<std::size_t>(b - 1),
                       fmt::format("{}a breather only {} levels after the one "
                                   "at level {}",
                                   name, b - last, last));
            if (b - last > rules.MaxGap)
                report(static_cast<std::size_t>(b - 1),
                       fmt::format("{}{} levels without a breather before it (at most {})", name, b - last,
                                   rules.MaxGap));
            last = b;
        }
        // The stretch after the last breather has no later one to be reported at, so it goes to
        // the last level. With no levels the difference is -1, which a MaxGap of zero or more lets
        // pass.
        if (count - last > rules.MaxGap)
            report(static_cast<std::size_t>(count - 1),
                   fmt::format("{}the last {} levels hold no breather (at "
                               "most {})",
                               name, count - last, rules.MaxGap));
    }

    // Maps a list of cube positions to the first level that has it; emplace does not overwrite, so
    // a third copy is also reported against the first.
    std::map<std::vector<std::tuple<int, int, int>>, std::size_t> arrangements;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        auto& r = levels[i];
        auto& looking = r.Of(Player::Looking);
        if (static_cast<int>(i) < rules.EarlyLevels && r.Cubes >= rules.EarlyCubes)
            report(i, fmt::format("{} cubes among the first {} levels (under {})", r.Cubes, rules.EarlyLevels,
                                  rules.EarlyCubes));
        if (static_cast<int>(i) < rules.EarlyLevels && looking.Taps >= rules.EarlyTaps)
            report(i, fmt::format("looking: {:.0f} expected taps among the first {} levels (under {})",
                                  looking.Taps, rules.EarlyLevels, rules.EarlyTaps));
        // The first level may start with a single free cube.
        if (i > 0 && static_cast<int>(i + 1) < rules.SingleFreeFrom && r.Free <= 1)
            report(i, fmt::format("a single free cube at the start, before level {}", rules.SingleFreeFrom));
        if (r.Cubes > rules.MaxCubes)
            report(i, fmt::format("{} cubes (at most {})", r.Cubes, rules.MaxCubes));
        if (static_cast<int>(i + 1) >= rules.TimedFrom) {
            double careful = r.Of(Player::Careful).Seconds, hasty = r.Of(Player::Hasty).Seconds;
            // The careful limits themselves are allowed, whereas a hasty time equal to its limit
            // is already reported.
            if (careful < rules.CarefulMinSeconds || careful > rules.CarefulMaxSeconds)
                report(i, fmt::format("careful: {} (from {} to {})", Minutes(careful),
                                      Minutes(rules.CarefulMinSeconds), Minutes(rules.CarefulMaxSeconds)));
            if (hasty >= rules.HastyMaxSeconds)
                report(i,
                       fmt::format("hasty: {} (under {})", Minutes(hasty), Minutes(rules.HastyMaxSeconds)));
        }
        std::vector<std::tuple<int, int, int>> key;
        for (auto& c : r.Arrangement) key.emplace_back(c.x, c.y, c.z);
        if (auto [at, added] = arrangements.emplace(std::move(key), i); !added)
            report(i, fmt::format("the same cube positions as level {}", at->second + 1));
    }

    auto turns = TurnLevels(levels, rules);
    // Only whole windows are tested, so a sequence that ends before the first one is full gets no
    // finding. With TurnsFrom 10 and TurnWindow 5 the first window is 10 to 14; if it holds a
    // turn, the next is 11 to 15, otherwise 15 to 19.
    for (int from = rules.TurnsFrom; from + rules.TurnWindow - 1 <= count; ++from) {
        int to = from + rules.TurnWindow - 1;
        bool any = std::any_of(turns.begin(), turns.end(), [&](int t) { return t >= from && t <= to; });
        if (!any) {
            report(static_cast<std::size_t>(to - 1),
                   fmt::format("careful: no level from {} to {} needs a turn", from, to));
            from = to;  // one line for a run without turns; the next run is looked for after it
        }
    }

    std::vector<std::string> problems;
    for (auto& [i, reason] : found) problems.push_back(fmt::format("level {}: {}", i + 1, reason));
    return problems;
}

}  // namespace Zorel::Levels
