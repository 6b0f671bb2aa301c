// The model player and the curve rules: expected taps of small levels worked out by hand, the spread
// and score, the rules' lines for a sequence that breaks each of them, the chart as a document, and the
// tool's rate and curve commands.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "game/levels/CurveChart.h"
#include "game/levels/CurveRules.h"
#include "game/levels/LevelGraph.h"
#include "game/levels/LevelRating.h"
#include "game/levels/LevelTool.h"
#include "tests/game/LevelText.h"
#include "tests/support/TempDir.h"

namespace Zorel::Levels {
namespace {

// Cubes from "ID X Y Z DIR" entries; blockers from the geometry.
LevelData Geometric(LevelData level) {
    WriteBlockers(level);
    return level;
}

TEST(ModelPlayer, ExpectedTapsOfSmallLevelsAreThoseWorkedOutByHand) {
    struct Case {
        const char* What;
        LevelData Level;
        double Taps;  // expected
        int Depth, Free;
    };
    const Case cases[] = {
        // Each cube looks free and is: one tap each.
        {"a free row", Geometric(Level({"1 0 0 0 +y", "2 1 0 0 +y", "3 2 0 0 +y"})), 3.0, 1, 3},
        // Only the front cube looks free, and it is; then the next: never a bump.
        {"a chain", Geometric(Level({"1 0 0 0 +x", "2 1 0 0 +x", "3 2 0 0 +x"})), 3.0, 3, 1},
        // The back cube looks free across the gap but waits on the free one: it is picked first with
        // a chance of 1/2 each time, so 1 bump is expected before the free cube goes.
        {"a gap", Geometric(Level({"1 0 0 0 +x", "2 2 0 0 +y"})), 3.0, 2, 1},
        // One free cube in the middle, three that look free across a gap and wait on it: 3 bumps are
        // expected before it goes (1/4 a pick), then 3 taps.
        {"one free cube among four",
         Geometric(Level({"1 0 0 0 +y", "2 -2 0 0 +x", "3 0 0 -2 +z", "4 0 -2 0 +y"})), 7.0, 2, 1},
    };
    for (auto& c : cases) {
        auto r = Rate(c.Level, {.Seeds = 4000});
        EXPECT_NEAR(r.Taps, c.Taps, 0.15) << c.What;
        EXPECT_DOUBLE_EQ(r.Bumps, r.Taps - static_cast<double>(c.Level.Cubes.size())) << c.What;
        EXPECT_EQ(r.Depth, c.Depth) << c.What;
        EXPECT_EQ(r.Free, c.Free) << c.What;
        EXPECT_DOUBLE_EQ(r.Score, (r.Taps + 2 * r.Bumps) / 10) << c.What;
    }
    auto never = Rate(cases[0].Level);
    EXPECT_EQ(never.TapsSpread, 0.0);
    EXPECT_EQ(never.TapsMin, 3);
    EXPECT_EQ(never.TapsMax, 3);
    auto sometimes = Rate(cases[3].Level);
    EXPECT_GT(sometimes.TapsSpread, 0.0);
    EXPECT_LT(sometimes.TapsMin, sometimes.TapsMax);
}

TEST(ModelPlayer, TheSameSeedsGiveTheSameRatingAndACycleIsRefused) {
    auto level = Geometric(Level({"1 0 0 0 +y", "2 -2 0 0 +x", "3 0 0 -2 +z", "4 0 -2 0 +y"}));
    auto a = Rate(level), b = Rate(level);
    EXPECT_EQ(a.Taps, b.Taps);
    EXPECT_EQ(a.BumpsSpread, b.BumpsSpread);
    EXPECT_NE(Rate(level, {.Seeds = 20, .FirstSeed = 100}).Taps, a.Taps) << "other seeds, other plays";

    auto cycle = Geometric(Level({"1 0 0 0 +x", "2 1 0 0 -x"}));
    EXPECT_THROW(ModelPlayer{cycle}, std::runtime_error);
}

LevelRating Rating(double score, int cubes = 10, double taps = 20, int free = 3) {
    LevelRating r;
    r.Score = score;
    r.Cubes = cubes;
    r.Taps = taps;
    r.Free = free;
    return r;
}

// 1.1 a level, a breather every sixth: a curve that keeps every rule.
std::vector<LevelRating> GoodCurve(int count) {
    std::vector<LevelRating> levels;
    double score = 1;
    for (int n = 1; n <= count; ++n) {
        score *= 1.1;
        levels.push_back(Rating(n % 6 == 0 ? score * 0.6 : score));
    }
    return levels;
}

TEST(CurveRules, NameTheLevelAndTheRuleItBreaks) {
    auto good = GoodCurve(40);
    EXPECT_EQ(CurveProblems(good), std::vector<std::string>{});
    EXPECT_EQ(Breathers(good), (std::vector<int>{6, 12, 18, 24, 30, 36}));

    struct Case {
        const char* What;
        std::function<void(std::vector<LevelRating>&)> Change;
        std::vector<std::string> Problems;
    };
    const Case cases[] = {
        {"a cliff",
         [](auto& l) {
             for (std::size_t k = 9; k < l.size(); ++k) l[k].Score *= 1.5;
         },
         {"level 10: score 3.9 is above 1.5 x 2.4, the highest of the three before it"}},
        {"a dip that is no breather",
         [](auto& l) { l[9].Score = l[8].Score * 0.9; },
         {"level 10: score 2.1 falls below 2.4 without being a breather"}},
        {"a big early level",
         [](auto& l) { l[14].Cubes = 60; },
         {"level 15: 60 cubes among the first 15 levels (under 60)"}},
        {"a long early level",
         [](auto& l) { l[2].Taps = 120; },
         {"level 3: 120 expected taps among the first 15 levels (under 120)"}},
        {"a single free cube early",
         [](auto& l) { l[18].Free = 1; },
         {"level 19: a single free cube at the start, before level 20"}},
        {"a level too long", [](auto& l) { l[30].Taps = 600; }, {"level 31: 600 expected taps (under 600)"}},
        {"no breather for long",
         [](auto& l) { l[11].Score = l[10].Score * 1.05; },
         {"level 18: 12 levels without a breather before it (at most 7)"}},
    };
    for (auto& c : cases) {
        auto levels = GoodCurve(40);
        c.Change(levels);
        EXPECT_EQ(CurveProblems(levels), c.Problems) << c.What;
    }
    auto tutorial = GoodCurve(40);
    tutorial[0].Free = 1;
    EXPECT_EQ(CurveProblems(tutorial), std::vector<std::string>{}) << "the tutorial shows the way";
}

TEST(CurveChart, IsAnSvgDocumentWithTheBreathersMarked) {
    auto levels = GoodCurve(40);
    pugi::xml_document svg;
    ASSERT_TRUE(svg.load_string(CurveChart(levels).c_str()));
    auto root = svg.child("svg");
    ASSERT_TRUE(root);
    EXPECT_EQ(std::distance(root.children("polyline").begin(), root.children("polyline").end()), 2)
        << "score, taps";
    EXPECT_EQ(std::distance(root.children("circle").begin(), root.children("circle").end()), 6);
}

TEST(LevelTool, RateReportsEachLevelAndCurveDrawsAFolderAndChecksItsRules) {
    Engine::Testing::TempDir dir("level-rate");
    auto a = (dir.Path() / "a.json").string(), b = (dir.Path() / "b.json").string();
    WriteLevelFile(a, Geometric(Level({"1 0 0 0 +y", "2 1 0 0 +y", "3 2 0 0 +y"})));
    WriteLevelFile(b, Geometric(Level({"1 0 0 0 +y", "2 1 0 0 +y", "3 2 0 0 +y", "4 3 0 0 +y"})));
    std::ostringstream out, err;
    EXPECT_EQ(RunRate({a, b}, 20, out, err), 0) << err.str();
    std::istringstream lines(out.str());
    std::string header, first, second, rules;
    std::getline(lines, header);
    std::getline(lines, first);
    std::getline(lines, second);
    std::getline(lines, rules);
    EXPECT_NE(header.find("cubes depth  free       taps (sd)      bumps (sd)   score"), std::string::npos)
        << header;
    EXPECT_EQ(first, fmt::format("{:<{}}  {:>6} {:>5} {:>5} {:>8} ({:>5}) {:>8} ({:>5}) {:>7}", a, a.size(),
                                 3, 1, 3, "3.0", "0.0", "0.0", "0.0", "0.30"));
    EXPECT_EQ(rules, "curve rules: kept");

    auto svg = (dir.Path() / "curve.svg").string();
    std::ostringstream curve;
    EXPECT_EQ(RunCurve(dir.Path().string(), svg, 20, curve, err), 0) << err.str();
    EXPECT_EQ(curve.str(),
              "levels: 2\nscore: 0.30 (level 1) to 0.40 (level 2, the highest)\nexpected taps: at most 4 "
              "(level 2)\n"
              "breathers:\ncurve rules: kept\n");
    EXPECT_TRUE(std::filesystem::exists(svg));

    // A third level, a chain of two: lower and with one free cube.
    WriteLevelFile(dir.Path() / "c.json", Geometric(Level({"1 0 0 0 +x", "2 1 0 0 +x"})));
    std::ostringstream broken;
    EXPECT_EQ(RunCurve(dir.Path().string(), "", 20, broken, err), 1);
    EXPECT_NE(broken.str().find("curve rules: level 3: score 0.2 falls below 0.4 without being a breather\n"
                                "curve rules: level 3: a single free cube at the start, before level 20\n"),
              std::string::npos)
        << broken.str();

    std::ostringstream none, noneErr;
    Engine::Testing::TempDir empty("level-rate-empty");
    EXPECT_EQ(RunCurve(empty.Path().string(), "", 20, none, noneErr), 1);
    EXPECT_EQ(noneErr.str(), empty.Path().string() + ": no level files\n");
}

}  // namespace
}  // namespace Zorel::Levels
