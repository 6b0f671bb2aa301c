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
#include "game/levels/StartView.h"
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
        double Looking, Hasty;  // expected taps
        int Depth, Free;
    };
    const Case cases[] = {
        // Each cube looks free and is: one tap each, whoever plays.
        {"a free row", Geometric(Level({"1 0 0 0 +y", "2 1 0 0 +y", "3 2 0 0 +y"})), 3.0, 3.0, 1, 3},
        // Only the front cube looks free, and it is; the hasty player picks it with a chance of 1/3, then
        // the next with 1/2: 3 + 2 + 1 taps expected.
        {"a chain", Geometric(Level({"1 0 0 0 +x", "2 1 0 0 +x", "3 2 0 0 +x"})), 3.0, 6.0, 3, 1},
        // The back cube looks free across the gap but waits on the free one: it is picked first with
        // a chance of 1/2 each time, so 1 bump is expected before the free cube goes.
        {"a gap", Geometric(Level({"1 0 0 0 +x", "2 2 0 0 +y"})), 3.0, 3.0, 2, 1},
        // One free cube in the middle, three that look free across a gap and wait on it: 3 bumps are
        // expected before it goes (1/4 a pick), then 3 taps.
        {"one free cube among four",
         Geometric(Level({"1 0 0 0 +y", "2 -2 0 0 +x", "3 0 0 -2 +z", "4 0 -2 0 +y"})), 7.0, 7.0, 2, 1},
    };
    for (auto& c : cases) {
        auto r = Rate(c.Level, {.Seeds = 4000});
        auto cubes = static_cast<double>(c.Level.Cubes.size());
        EXPECT_NEAR(r.Of(Player::Looking).Taps, c.Looking, 0.15) << c.What;
        EXPECT_NEAR(r.Of(Player::Hasty).Taps, c.Hasty, 0.15) << c.What;
        for (Player p : PLAYERS) {
            auto& f = r.Of(p);
            EXPECT_DOUBLE_EQ(f.Bumps, f.Taps - cubes) << c.What << " " << NameOf(p);
            EXPECT_DOUBLE_EQ(f.Score, (f.Taps + 2 * f.Bumps + 2 * f.Turns) / 10) << c.What;
            EXPECT_DOUBLE_EQ(f.Seconds, 1.2 * cubes + 2 + 0.8 * f.Bumps) << c.What;
        }
        EXPECT_EQ(r.Of(Player::Careful).Bumps, 0.0) << c.What << ": the careful player never bumps";
        EXPECT_EQ(r.Of(Player::Careful).Turns, 0.0) << c.What << ": every cube in sight";
        EXPECT_EQ(r.Depth, c.Depth) << c.What;
        EXPECT_EQ(r.Free, c.Free) << c.What;
    }
    auto never = Rate(cases[0].Level).Of(Player::Looking);
    EXPECT_EQ(never.TapsSpread, 0.0);
    EXPECT_EQ(never.TapsMin, 3);
    EXPECT_EQ(never.TapsMax, 3);
    auto sometimes = Rate(cases[3].Level).Of(Player::Looking);
    EXPECT_GT(sometimes.TapsSpread, 0.0);
    EXPECT_LT(sometimes.TapsMin, sometimes.TapsMax);
}

TEST(ModelPlayer, TheCarefulPlayerTurnsTheLevelWhenNoFreeCubeShowsFromTheStartView) {
    // The start view looks from -x, +y and -z. The free cube leaves along +x; a cube against each of its
    // faces turned to the eye hides it, and each waits on it. A quarter turn shows its +z face.
    auto hidden = Geometric(Level({"1 0 0 0 +x", "2 -1 0 0 +x", "3 0 1 0 -y", "4 0 0 -1 +z"}));
    auto eye = TurnViews(hidden).front();
    EXPECT_LT(eye.x, 0.0f);
    EXPECT_GT(eye.y, 0.0f);
    EXPECT_LT(eye.z, 0.0f);
    auto r = Rate(hidden);
    EXPECT_EQ(r.Of(Player::Careful).Turns, 1.0);
    EXPECT_EQ(r.Of(Player::Careful).TurnsSpread, 0.0);
    EXPECT_EQ(r.Of(Player::Careful).Taps, 4.0);
    EXPECT_DOUBLE_EQ(r.Of(Player::Careful).Score, (4.0 + 2 * 1.0) / 10);
    EXPECT_EQ(r.Of(Player::Looking).Bumps, 0.0) << "only the free cube looks free";

    // The same cubes, the free one leaving along -x towards the eye: seen at once.
    auto shown = Geometric(Level({"1 0 0 0 -z", "2 1 0 0 -x", "3 0 1 0 -y", "4 0 0 1 -z"}));
    EXPECT_EQ(Rate(shown).Of(Player::Careful).Turns, 0.0);

    // Out of sight behind a wall until the wall has gone.
    std::vector<std::string> wall{"1 0 0 0 +z"};
    for (int x = -3, id = 2; x <= 3; ++x)
        for (int y = -3; y <= 3; ++y) wall.push_back(fmt::format("{} {} {} -3 -z", id++, x, y));
    LevelData walled;
    for (auto& w : wall) walled.Cubes.push_back(Level({w}).Cubes[0]);
    Sightlines sight(walled);
    glm::vec3 front{0.0f, 0.0f, -20.0f};
    EXPECT_FALSE(sight.Seen(0, front));
    EXPECT_TRUE(sight.Seen(0, glm::vec3{0.0f, 0.0f, 20.0f})) << "nothing behind it";
    EXPECT_TRUE(sight.Seen(1, front));
    for (int i = 1; i < static_cast<int>(walled.Cubes.size()); ++i) sight.Remove(i);
    EXPECT_TRUE(sight.Seen(0, front));

    // No cubes, no box: the bounds of an empty level must not wrap round the int range (UBSan sees it).
    ModelPlayer none{LevelData{}};
    EXPECT_EQ(none.Play(1).Taps, 0);
}

TEST(LevelRating, AnEmptyLevelRatesAsNothingToPlay) {
    auto nothing = Rate(LevelData{}, {.Seeds = 2});
    EXPECT_EQ(nothing.Cubes, 0);
    EXPECT_EQ(nothing.Free, 0);
    EXPECT_TRUE(nothing.Arrangement.empty());
    for (Player p : PLAYERS) {
        EXPECT_EQ(nothing.Of(p).Taps, 0.0);
        EXPECT_EQ(nothing.Of(p).Bumps, 0.0);
    }
}

TEST(ModelPlayer, TheSameSeedsGiveTheSameRatingAndACycleIsRefused) {
    auto level = Geometric(Level({"1 0 0 0 +y", "2 -2 0 0 +x", "3 0 0 -2 +z", "4 0 -2 0 +y"}));
    auto a = Rate(level), b = Rate(level);
    for (Player p : PLAYERS) {
        EXPECT_EQ(a.Of(p).Taps, b.Of(p).Taps);
        EXPECT_EQ(a.Of(p).BumpsSpread, b.Of(p).BumpsSpread);
    }
    EXPECT_NE(Rate(level, {.Seeds = 20, .FirstSeed = 100}).Of(Player::Looking).Taps,
              a.Of(Player::Looking).Taps)
        << "other seeds, other plays";

    auto cycle = Geometric(Level({"1 0 0 0 +x", "2 1 0 0 -x"}));
    for (Player p : PLAYERS) EXPECT_THROW((ModelPlayer{cycle, p}), std::runtime_error);
}

// Every player scoring `score`, on a level of `cubes` cubes of which `free` are free at the start, at
// a careful minute; each level's own arrangement (a row of its number's length).
LevelRating Rating(double score, int n, int cubes = 40, int free = 10) {
    LevelRating r;
    r.Cubes = cubes;
    r.Free = free;
    for (auto& f : r.Players) {
        f.Score = score;
        f.Taps = cubes;
        f.Seconds = 60;
    }
    for (int x = 0; x < n; ++x) r.Arrangement.push_back({x, 0, 0});
    return r;
}

// 1.1 a level, a breather every sixth, a turn every fifth from level 20: a curve that keeps every rule.
std::vector<LevelRating> GoodCurve(int count) {
    std::vector<LevelRating> levels;
    double score = 1;
    for (int n = 1; n <= count; ++n) {
        score *= 1.1;
        levels.push_back(Rating(n % 6 == 0 ? score * 0.6 : score, n));
        if (n % 5 == 0) levels.back().Of(Player::Careful).Turns = 1;
    }
    return levels;
}

TEST(CurveRules, NameTheLevelThePlayerAndTheRuleItBreaks) {
    auto good = GoodCurve(40);
    EXPECT_EQ(CurveProblems(good), std::vector<std::string>{});
    for (Player p : PLAYERS) EXPECT_EQ(Breathers(good, p), (std::vector<int>{6, 12, 18, 24, 30, 36}));
    EXPECT_EQ(TurnLevels(good), (std::vector<int>{5, 10, 15, 20, 25, 30, 35, 40}));

    struct Case {
        const char* What;
        std::function<void(std::vector<LevelRating>&)> Change;
        std::vector<std::string> Problems;
    };
    const Case cases[] = {
        {"a cliff for the hasty player only",
         [](auto& l) {
             for (std::size_t k = 9; k < l.size(); ++k) l[k].Of(Player::Hasty).Score *= 1.5;
         },
         {"level 10: hasty: score 3.9 is above 1.5 x 2.4, the highest of the three before it"}},
        {"no breather for long for the careful player",
         [](auto& l) { l[11].Of(Player::Careful).Score = l[10].Of(Player::Careful).Score * 1.05; },
         {"level 18: careful: 12 levels without a breather before it (at most 7)"}},
        {"a big early level",
         [](auto& l) { l[14].Cubes = 60; },
         {"level 15: 60 cubes among the first 15 levels (under 60)"}},
        {"a long early level",
         [](auto& l) { l[2].Of(Player::Looking).Taps = 120; },
         {"level 3: looking: 120 expected taps among the first 15 levels (under 120)"}},
        {"a single free cube early",
         [](auto& l) { l[18].Free = 1; },
         {"level 19: a single free cube at the start, before level 20"}},
        {"too many cubes", [](auto& l) { l[30].Cubes = 151; }, {"level 31: 151 cubes (at most 150)"}},
        {"too long for the careful player",
         [](auto& l) { l[7].Of(Player::Careful).Seconds = 181; },
         {"level 8: careful: 3:01 (from 0:30 to 3:00)"}},
        {"too short, from level 8 on",
         [](auto& l) {
             l[6].Of(Player::Careful).Seconds = 20;
             l[8].Of(Player::Careful).Seconds = 29.5;
         },
         {"level 9: careful: 0:29 (from 0:30 to 3:00)"}},
        {"too long for the hasty player",
         [](auto& l) { l[20].Of(Player::Hasty).Seconds = 360; },
         {"level 21: hasty: 6:00 (under 6:00)"}},
        {"mostly free and no breather",
         [](auto& l) {
             l[14].Free = 40;  // among the first 15: allowed
             l[16].Free = 33;
             l[17].Free = 40;  // a breather: allowed
         },
         {"level 17: looking: 33 of 40 cubes free at the start, and no breather",
          "level 17: hasty: 33 of 40 cubes free at the start, and no breather",
          "level 17: careful: 33 of 40 cubes free at the start, and no breather"}},
        {"the same arrangement twice",
         [](auto& l) {
             for (auto& c : l[29].Arrangement) c += glm::ivec3(2, -1, 5);
             l[33].Arrangement = l[29].Arrangement;
         },
         {"level 34: the same cube positions as level 30"}},
        {"no turn for ten levels",
         [](auto& l) {
             for (std::size_t k : {19u, 24u}) l[k].Of(Player::Careful).Turns = 0.9;
         },
         {"level 29: careful: no level from 20 to 29 needs a turn"}},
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

TEST(CurveChart, IsAnSvgDocumentWithEveryPlayersBreathersMarked) {
    auto levels = GoodCurve(40);
    pugi::xml_document svg;
    ASSERT_TRUE(svg.load_string(CurveChart(levels).c_str()));
    auto root = svg.child("svg");
    ASSERT_TRUE(root);
    EXPECT_EQ(std::distance(root.children("polyline").begin(), root.children("polyline").end()), 6)
        << "score and minutes of each player";
    EXPECT_EQ(std::distance(root.children("circle").begin(), root.children("circle").end()), 3 * 6);
}

TEST(LevelTool, RateReportsEachPlayerAndCurveDrawsAFolderAndChecksItsRules) {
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
    EXPECT_NE(
        header.find("cubes depth  free |    looking taps   bumps  score |       hasty taps   bumps  score   "
                    "min | careful turns  score   min"),
        std::string::npos)
        << header;
    // Three free cubes: 3 taps, no bump, 5.6 s for everyone.
    EXPECT_EQ(first,
              fmt::format("{:<{}}      3     1     3 |     3.0 (  0.0)     0.0   0.30 |      3.0 (  0.0)     "
                          "0.0   0.30  0.09 |   0.0 ( 0.0)   0.30  0.09",
                          a, a.size()));
    EXPECT_EQ(rules, "curve rules: kept");

    auto svg = (dir.Path() / "curve.svg").string();
    std::ostringstream curve;
    EXPECT_EQ(RunCurve(dir.Path().string(), svg, 20, curve, err), 0) << err.str();
    EXPECT_EQ(
        curve.str(),
        "levels: 2, 7 cubes, at most 4 (level 2)\n"
        "looking: score 0.30 (level 1) to 0.40 (level 2, the highest); at most 0.1 min (level 2); "
        "breathers:\n"
        "hasty: score 0.30 (level 1) to 0.40 (level 2, the highest); at most 0.1 min (level 2); breathers:\n"
        "careful: score 0.30 (level 1) to 0.40 (level 2, the highest); at most 0.1 min (level 2); "
        "breathers:\n"
        "need a turn:\ncurve rules: kept\n");
    EXPECT_TRUE(std::filesystem::exists(svg));

    // A third level, a chain of two with the positions of a row of the first: one free cube.
    WriteLevelFile(dir.Path() / "c.json", Geometric(Level({"1 1 5 0 +x", "2 2 5 0 +x"})));
    WriteLevelFile(dir.Path() / "d.json", Geometric(Level({"1 0 0 0 +x", "2 1 0 0 +x"})));
    std::ostringstream broken;
    EXPECT_EQ(RunCurve(dir.Path().string(), "", 20, broken, err), 1);
    EXPECT_NE(broken.str().find("curve rules: level 3: a single free cube at the start, before level 20\n"
                                "curve rules: level 4: a single free cube at the start, before level 20\n"
                                "curve rules: level 4: the same cube positions as level 3\n"),
              std::string::npos)
        << broken.str();

    std::ostringstream none, noneErr;
    Engine::Testing::TempDir empty("level-rate-empty");
    EXPECT_EQ(RunCurve(empty.Path().string(), "", 20, none, noneErr), 1);
    EXPECT_EQ(noneErr.str(), empty.Path().string() + ": no level files\n");
}

}  // namespace
}  // namespace Zorel::Levels
