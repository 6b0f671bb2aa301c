// The level tool's logic: blockers from geometry, the checks of validate and their lines, solve's order
// and figures, the generator's shapes, and the file form read and written.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <unordered_map>

#include <unistd.h>

#include <fmt/format.h>

#include "engine/core/Runtime.h"
#include "engine/scene_io/SceneError.h"
#include "engine/scene_io/SceneLibrary.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelExpander.h"
#include "game/levels/LevelGenerator.h"
#include "game/levels/LevelGraph.h"
#include "game/levels/LevelTool.h"
#include "tests/game/LevelText.h"

namespace Zorel::Levels {
namespace {

namespace fs = std::filesystem;
using Ids = std::vector<int>;
using Lines = std::vector<std::string>;

// The fixed name "l.json" stands in front of each error message, so the tests can compare whole
// messages.
LevelData Parse(const std::string& text) {
    return ParseLevel(nlohmann::json::parse(text), "l.json");
}

// Level builds cubes from lines of id, x, y, z, direction and then the ids the cube waits on, none
// of which are listed here.
TEST(LevelBlockers, AreTheCubesOnTheRayNearestFirst) {
    // A row of four along x, a column above cube 2, and a cube off every line of cube 1.
    auto level = Level({"1 0 0 0 +x", "2 1 0 0 -x", "3 2 0 0 +x", "4 3 0 0 -x", "5 1 1 0 -y", "6 1 2 0 -y",
                        "7 1 3 0 +y", "8 5 5 5 +z", "9 1 0 3 -z"});
    // One list per cube, in level order. The ray goes on past empty cells and past the first hit:
    // cube 9 at z 3 still meets cube 2 at z 0, and cube 4, looking back along the row, gets 3, 2,
    // 1.
    EXPECT_EQ(ComputeBlockers(level),
              (std::vector<Ids>{{2, 3, 4}, {1}, {4}, {3, 2, 1}, {2}, {5, 2}, {}, {}, {2}}));
}

// The game and the tool judge a level by one set of rules: the game refuses a level at the first rule
// that leaves it unplayable, with the tool's own reason and a place in the file, and plays a level whose
// only faults are the tool's authoring ones.
TEST(LevelValidate, TheGameRefusesALevelForTheToolsReasons) {
    struct Case {
        const char* What;
        LevelData Level;
        std::string Refusal;  // "" when the game plays it
    };
    auto late = Level({"1 0 0 0 +x"});
    late.TutorialLateCube = 7;
    // Each case breaks at least one rule of Validate. The places count from 0, so
    // /cubes/1/blockers/0 is the first blocker of the second cube, while the tool's lines name
    // cubes by id.
    Case cases[] = {
        {"repeated id", Level({"1 0 0 0 +y", "1 1 0 0 +y"}),
         "f: /cubes/1/id: the id is used by an earlier cube too"},
        {"unknown blocker", Level({"1 0 0 0 +x", "2 1 0 0 +x 9"}),
         "f: /cubes/1/blockers/0: blocker 9 is not a cube of the level"},
        {"cycle", Level({"1 0 0 0 +x 2 3", "2 1 0 0 -x 1", "3 2 0 0 +y"}),
         "f: /cubes: the blockers form a cycle: 1 -> 2 -> 1"},
        {"unknown late cube", late,
         "f: /tutorial/lateCube: the tutorial's late cube 7 is not a cube of the level"},
        {"listed, not in the way", Level({"1 0 0 0 +x 2", "2 0 1 0 +y"}), ""},
        {"same cell", Level({"1 0 0 0 +y", "2 0 0 0 -y 1"}), ""},
    };
    // Default options make Validate report the authoring faults too, so the two levels the game
    // plays must also give lines here.
    for (auto& c : cases) {
        auto problems = Validate(c.Level, "f", {});
        EXPECT_FALSE(problems.empty()) << c.What;
        try {
            // CheckLevel stops at the first fault by throwing. If it returns, the case must have
            // an empty Refusal; if it throws, the whole message must match.
            CheckLevel(c.Level, "f");
            EXPECT_EQ(c.Refusal, "") << c.What << ": played";
        } catch (const Engine::SceneError& e) {
            EXPECT_EQ(e.what(), c.Refusal) << c.What;
            // The tool says the same of it.
            bool said = false;
            // Only the tail is compared, because the game puts a place in the file before the
            // reason and the tool puts a cube: "f: /cubes/1/blockers/0: blocker 9 ..." against "f:
            // cube 2: blocker 9 ...".
            for (auto& p : problems) said = said || p.ends_with(": " + e.Reason());
            EXPECT_TRUE(said) << c.What << ": the tool does not say " << e.Reason();
        }
    }
}

TEST(LevelValidate, ReportsEachProblemWithBothIds) {
    struct Case {
        const char* What;
        LevelData Level;
        Lines Problems;
    };
    // Each level is kept free of side faults, so that its lines come from the rule under test. In
    // the cycle case cube 1 lists both 2 and 3, as its ray meets both. In the same-cell case the
    // two cubes are in each other's way: cube 2 lists 1 and is fine, cube 1 lists nothing and gets
    // a second line.
    Case cases[] = {
        {"sound", Level({"1 0 0 0 +x 2", "2 1 0 0 +y"}), {}},
        {"repeated id",
         Level({"1 0 0 0 +y", "1 1 0 0 +y"}),
         {"f: cube 1: the id is used by an earlier cube too"}},
        {"same cell",
         Level({"1 0 0 0 +y", "2 0 0 0 -y 1"}),
         {"f: cube 2: stands where cube 1 stands", "f: cube 1: cube 2 is in its way but not listed"}},
        {"unknown blocker", Level({"1 0 0 0 +x 9"}), {"f: cube 1: blocker 9 is not a cube of the level"}},
        {"listed, not in the way",
         Level({"1 0 0 0 +x 2", "2 0 1 0 +y"}),
         {"f: cube 1: blocker 2 is not in its way"}},
        {"in the way, not listed",
         Level({"1 0 0 0 +x", "2 4 0 0 +y"}),
         {"f: cube 1: cube 2 is in its way but not listed"}},
        {"listed twice", Level({"1 0 0 0 +x 2 2", "2 1 0 0 +y"}), {"f: cube 1: blocker 2 is listed twice"}},
        {"cycle",
         Level({"1 0 0 0 +x 2 3", "2 1 0 0 -x 1", "3 2 0 0 +y"}),
         {"f: cube 1: the blockers form a cycle: 1 -> 2 -> 1"}},
    };
    // The whole list is compared, so an extra line, a missing one or another order fails the case.
    for (auto& c : cases) EXPECT_EQ(Validate(c.Level, "f", {}), c.Problems) << c.What;

    // The four cubes stand in a column and all leave along +x, so none blocks another and only the
    // tutorial's limit can be broken: 4 cubes against 3 hints.
    auto four = Level({"1 0 0 0 +x", "2 0 1 0 +x", "3 0 2 0 +x", "4 0 3 0 +x"});
    EXPECT_EQ(Validate(four, "f", {.FirstLevel = true, .TutorialHints = 3}),
              Lines{"f: the first level has 4 cubes, more than the tutorial's 3 hints"});
    EXPECT_EQ(Validate(four, "f", {.FirstLevel = false, .TutorialHints = 3}), Lines{});
    // The late cube is checked under default options too, without the level being marked as the
    // first.
    four.TutorialLateCube = 7;
    EXPECT_EQ(Validate(four, "f", {}), Lines{"f: the tutorial's late cube 7 is not a cube of the level"});
    // The blockers match the geometry and form no cycle, so the one line left is about cube 1
    // waiting on a cube that is not there yet.
    auto waits = Level({"1 0 0 0 +x 2", "2 1 0 0 +y"});
    waits.TutorialLateCube = 2;
    EXPECT_EQ(Validate(waits, "f", {}),
              Lines{"f: cube 1: waits on the tutorial's late cube 2, which joins only at the third step"});
}

// Cubes are found by id the same way whether the ids run 1 to n or are spread over the whole int range.
TEST(LevelValidate, FindsCubesByIdAlikeForDenseAndSpreadIds) {
    const int INT_LOW = std::numeric_limits<int>::min(), INT_HIGH = std::numeric_limits<int>::max();
    // The last triple spans the whole int range: the distance from INT_LOW to INT_HIGH is
    // 4294967295, which an int cannot hold, so a lookup sized or offset by an int difference would
    // break here.
    for (auto [a, b, c] :
         {std::array{1, 2, 3}, std::array{7, 700'000, 9}, std::array{INT_HIGH, INT_LOW, -5}}) {
        SCOPED_TRACE(fmt::format("ids {} {} {}", a, b, c));
        struct Cube {
            int Id, X;
            Direction Dir;
            Ids Blockers;
        };
        // The levels are built in memory because the file form takes only ids from 1 up, and these
        // include negative ones.
        auto level = [](std::initializer_list<Cube> cubes) {
            LevelData l;
            for (auto& entry : cubes) {
                LevelCube& cube = l.Cubes.emplace_back();
                cube.Id = entry.Id;
                cube.Position = {entry.X, 0, 0};
                cube.Dir = entry.Dir;
                cube.Blockers = entry.Blockers;
            }
            return l;
        };
        // a waits on b, listed twice, and on c; b and c are free.
        auto sound = level(
            {{a, 0, Direction::PosX, {b, b, c}}, {b, 1, Direction::PosY, {}}, {c, 2, Direction::PosY, {}}});
        // The graph holds positions in Cubes, not ids, in the order listed and with repeats kept:
        // b, b, c becomes 1, 1, 2.
        auto graph = CheckLevel(sound, "f");
        EXPECT_EQ(std::vector(graph.Of(0).begin(), graph.Of(0).end()), (std::vector<std::size_t>{1, 1, 2}));
        EXPECT_TRUE(graph.Of(1).empty());
        // PlayableOnly leaves out the authoring faults, such as a blocker listed twice, which the
        // full check on the next line reports.
        EXPECT_EQ(Validate(sound, "f", {.PlayableOnly = true}), Lines{});
        EXPECT_EQ(Validate(sound, "f", {}),
                  Lines{fmt::format("f: cube {}: blocker {} is listed twice", a, b)});

        // An id no cube has, listed twice, and a repeated id.
        auto broken = level({{a, 0, Direction::PosX, {b, 12345, 12345}},
                             {b, 1, Direction::PosY, {}},
                             {a, 2, Direction::PosY, {}}});
        // Repeated ids come before blocker faults, and the unknown blocker gets one line although
        // it is listed twice.
        EXPECT_EQ(Validate(broken, "f", {.PlayableOnly = true}),
                  (Lines{fmt::format("f: cube {}: the id is used by an earlier cube too", a),
                         fmt::format("f: cube {}: blocker 12345 is not a cube of the level", a)}));
        EXPECT_THROW(CheckLevel(broken, "f"), Engine::SceneError);

        // Two neighbours facing each other. The chain is told from the first cube in the level and
        // ends on the id it began with.
        auto cycle = level({{a, 0, Direction::PosX, {b}}, {b, 1, Direction::NegX, {a}}});
        EXPECT_EQ(Validate(cycle, "f", {.PlayableOnly = true}),
                  Lines{fmt::format("f: cube {}: the blockers form a cycle: {} -> {} -> {}", a, a, b, a)});
        // b listed twice must neither hold a back for good nor let it go before c is tapped.
        EXPECT_EQ(Solve(sound).Order, (Ids{b, c, a}));
    }
}

TEST(LevelSolve, TapsEachCubeAfterItsBlockersAndMeasuresTheLevel) {
    // 3 waits on 2 and 1, 2 on 1; 4 is free; 5 waits on 4.
    auto level = Level({"3 0 0 0 +x 2 1", "2 1 0 0 +x 1", "1 2 0 0 +x", "4 0 5 0 +y", "5 0 4 0 +y 4"});
    auto s = Solve(level);
    // 1 and 4 are free and go first, in level order; they release 2 and 5, and 2 in turn releases
    // 3, although 3 is the first cube in the level.
    EXPECT_EQ(s.Order, (Ids{1, 4, 2, 5, 3}));
    // Depth counts the cubes on the longest chain of waiting, here 3, 2, 1. Free counts those that
    // wait on nothing, here 1 and 4.
    EXPECT_EQ(s.Depth, 3);
    EXPECT_EQ(s.Free, 2);
    // The tutorial's late cube goes last even when it is free from the start.
    auto tutorial = Level({"1 0 0 0 +y", "2 1 0 0 +y", "3 2 0 0 +x 4", "4 3 0 0 +y"});
    // Cube 1 waits on nothing and would otherwise lead the order; being the late cube it comes
    // after 3, which itself has to wait for 4.
    tutorial.TutorialLateCube = 1;
    EXPECT_EQ(Solve(tutorial).Order, (Ids{2, 4, 3, 1}));
    // Solve throws when no order can reach every cube, be it for a cycle or for a blocker that
    // does not exist.
    EXPECT_THROW(Solve(Level({"1 0 0 0 +x 2", "2 1 0 0 -x 1"})), std::runtime_error);
    EXPECT_THROW(Solve(Level({"1 0 0 0 +x 5"})), std::runtime_error);
}

TEST(LevelGenerate, GivesSoundSolvableLevelsOfEveryShapeFromTheSeedAlone) {
    // What Size means depends on the shape: three sides for a box, the base for a pyramid (7x7,
    // 5x5, 3x3 and 1 make 84), the number of cubes for a random heap, the depth for a mask.
    struct Case {
        Shape Form;
        std::vector<int> Size;
        std::size_t Cubes;
    };
    // Hollow: the 5x5x4 box without its 3x3x2 core. Bridge: piers 2 wide, 3 high and 3 deep at both ends
    // of a span of 9, and the deck across their tops. Mask: the 24 cells of the diamond, 3 deep.
    for (auto& c :
         {Case{Shape::Box, {6, 5, 4}, 120}, Case{Shape::Pyramid, {7}, 84}, Case{Shape::Ring, {5, 2}, 104},
          Case{Shape::Random, {150}, 150}, Case{Shape::Hollow, {5, 5, 4}, 82},
          Case{Shape::Bridge, {9, 3, 3}, 63}, Case{Shape::Mask, {3}, 72}}) {
        auto o = Options(c.Form, c.Size, 42, "G");
        // The drawing has blank lines and trailing spaces around the diamond on purpose: they must
        // add no cells, or the count would not be 24 times 3.
        if (c.Form == Shape::Mask)
            o.Mask = ParseMask("\n   #\n  ###\n #####\n###.###\n #####\n  ###\n   #  \n\n");
        auto level = Generate(o);
        SCOPED_TRACE(WriteLevel(level).substr(0, 200));
        ASSERT_EQ(level.Cubes.size(), c.Cubes);
        // The full check, so the generated blocker lists must agree with the geometry as well as
        // be playable.
        EXPECT_EQ(Validate(level, "g", {}), Lines{});
        // Solve throws on a cycle, so an order holding every cube shows that the level can be
        // cleared. The limit below allows the box of 120 at most 15 free cubes.
        auto s = Solve(level);
        EXPECT_EQ(s.Order.size(), c.Cubes);
        // Few cubes free at the start, so that the order matters.
        EXPECT_LE(s.Free * 8, static_cast<int>(c.Cubes)) << s.Free;
        EXPECT_GE(s.Depth, 5);
        // The written text is compared, so any difference in a cube's place, direction or blockers
        // shows.
        EXPECT_EQ(WriteLevel(Generate(o)), WriteLevel(level)) << "the same seed gives the same file";
        o.Seed = 43;
        EXPECT_NE(WriteLevel(Generate(o)), WriteLevel(level));
    }
    // Fewer choices that lead into the arrangement: more cubes free at the start, shorter chains.
    auto tangled = Options(Shape::Box, {5, 5, 5}, 7), open = tangled;
    // Both options have the same box and seed, so Tangle alone makes the difference.
    open.Tangle = 0;
    EXPECT_GT(Solve(Generate(open)).Free, 4 * Solve(Generate(tangled)).Free);
    EXPECT_LT(Solve(Generate(open)).Depth, Solve(Generate(tangled)).Depth);
    // Spaces and the carriage return at a row's end are dropped, but the leading space stays,
    // since it sets the column of what follows.
    EXPECT_EQ(ParseMask(" ## \r\n#..#\n"), (std::vector<std::string>{" ##", "#..#"}));

    // In order: a side missing, a side of 2 with no room for a core, two piers of 2 that leave no
    // gap in a span of 4, a mask without a drawing, a radius missing, no cubes at all. In the line
    // of 100,000, cubes all facing one way would list about 5 billion blockers.
    for (auto& bad : {Options(Shape::Box, {3, 3}, 1, ""), Options(Shape::Hollow, {2, 3, 3}, 1),
                      Options(Shape::Bridge, {4, 2, 2}, 1), Options(Shape::Mask, {2}, 1),
                      Options(Shape::Ring, {1}, 1, ""), Options(Shape::Random, {0}, 1, ""),
                      // Within the cube cap, but one line of blockers quadratic in its length.
                      Options(Shape::Box, {100000, 1, 1}, 1),
                      // A ring's cubes follow from its radii: 126,800 here, above the cap.
                      Options(Shape::Ring, {100, 100}, 1)})
        EXPECT_THROW(Generate(bad), std::invalid_argument);
}

TEST(LevelFile, ReadsBackWhatItWritesAndRefusesBadValuesWithTheirPlace) {
    // The optional fields are all given values below so that the round trip covers them. 12.5 and
    // 9.5 are exact as floats, so rounding cannot change the text.
    auto level = Level({"1 0 0 0 +x", "2 -1 0 0 +x 1", "3 0 7 -2 -z"});
    level.Cubes[1].Bump = Direction::NegY;
    level.Cubes[1].Speed = 12.5f;
    level.CameraDistance = 9.5f;
    level.TutorialLateCube = 2;
    level.Hearts = 3;
    auto text = WriteLevel(level);
    // A field the writer left out would be missing from both texts alike, so the hearts are also
    // read back by value.
    EXPECT_EQ(WriteLevel(Parse(text)), text);
    EXPECT_EQ(Parse(text).Hearts, 3);
    EXPECT_FALSE(
        Parse(R"({"name": "x", "cubes": [{"id": 1, "position": [0, 0, 0], "direction": "+x"}]})").Hearts)
        << "a level without hearts plays as any other";

    // The shared start leaves the cubes array open; each case that uses it closes the array and
    // the object itself.
    const std::string head = R"({"name": "x", "cubes": [)";
    struct Case {
        std::string Text;
        std::string Message;
    };
    // Each message gives the file, the place and the reason. A missing field is reported at the
    // object that should hold it, a bad value at the value itself. Hearts of 0 and 10 lie just
    // outside the range of 1 to 9, and "3" fails on its type before any range applies.
    for (
        auto& c :
        {Case{R"({"cubes": [{"id": 1, "position": [0, 0, 0], "direction": "+x"}]})",
              "l.json: /: a level needs a 'name'"},
         Case{R"({"name": "x", "cubes": []})", "l.json: /cubes: a level needs at least one cube"},
         Case{head + R"({"id": 1, "position": [0, 0, 0], "direction": "up"}]})",
              "l.json: /cubes/0/direction: 'up' is not a direction (+x, -x, +y, -y, +z or -z)"},
         Case{head + R"({"id": 0, "position": [0, 0, 0], "direction": "+x"}]})",
              "l.json: /cubes/0/id: expected a whole number from 1 to 2147483647"},
         Case{head + R"({"id": 1, "position": [0, 0.5, 0], "direction": "+x"}]})",
              "l.json: /cubes/0/position/1: expected a whole number, got the number 0.5"},
         Case{head + R"({"id": 1, "position": [0, 0, 0], "direction": "+x", "speed": -1}]})",
              "l.json: /cubes/0/speed: expected a number above 0"},
         Case{R"({"name": "x", "hearts": 0, "cubes": [{"id": 1, "position": [0, 0, 0], "direction": "+x"}]})",
              "l.json: /hearts: expected a whole number from 1 to 9"},
         Case{
             R"({"name": "x", "hearts": 10, "cubes": [{"id": 1, "position": [0, 0, 0], "direction": "+x"}]})",
             "l.json: /hearts: expected a whole number from 1 to 9"},
         Case{
             R"({"name": "x", "hearts": "3", "cubes": [{"id": 1, "position": [0, 0, 0], "direction": "+x"}]})",
             "l.json: /hearts: expected a whole number, got a string"},
         Case{head + R"({"id": 1, "position": [0, 0, 0]}]})",
              "l.json: /cubes/0: a cube needs 'direction'"}}) {
        try {
            Parse(c.Text);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.Text;
        } catch (const Engine::SceneError& e) {
            EXPECT_EQ(std::string(e.what()), c.Message);
        }
    }
}

TEST(LevelTool, BlockersRewritesTheFileAndValidateThenPasses) {
    // The process id in the name keeps test processes running at the same time from sharing the
    // file.
    auto file =
        (fs::temp_directory_path() / ("zorel_level_tool_" + std::to_string(::getpid()) + ".json")).string();
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // tool reads it.
    std::ofstream(file) << WriteLevel(Level({"1 0 0 0 +x", "2 1 0 0 +x 1 9", "3 2 0 0 -x"}));
    std::ostringstream out, err;
    EXPECT_EQ(RunValidate({file}, false, 3, out), 1);
    // For each cube the listed blockers are judged first, then the missing ones are named, nearest
    // first. Cube 2 leaves along +x, so cube 1 is behind it and cube 3 ahead; cube 3 looks back
    // and meets 2 before 1.
    EXPECT_EQ(out.str(), file + ": cube 1: cube 2 is in its way but not listed\n" + file +
                             ": cube 1: cube 3 is in its way but not listed\n" + file +
                             ": cube 2: blocker 1 is not in its way\n" + file +
                             ": cube 2: blocker 9 is not a cube of the level\n" + file +
                             ": cube 2: cube 3 is in its way but not listed\n" + file +
                             ": cube 3: cube 2 is in its way but not listed\n" + file +
                             ": cube 3: cube 1 is in its way but not listed\n");
    // The lists are replaced by what the geometry gives, not merged: cube 2 loses both 1 and 9 and
    // gains 3. The command succeeds even though the new lists form a cycle.
    EXPECT_EQ(RunBlockers({file}, out, err), 0) << err.str();
    EXPECT_EQ(ReadLevelFile(file, file).Cubes[1].Blockers, (Ids{3}));
    std::ostringstream again;
    // The lists are now 1: 2, 3; 2: 3; 3: 2, 1. Followed from cube 1 the chain goes 1, 2, 3 and
    // back to 2, so the line names only the loop and not the way into it.
    EXPECT_EQ(RunValidate({file}, false, 3, again), 1)
        << "the geometry itself has a cycle: 2 and 3 face each other";
    EXPECT_EQ(again.str(), file + ": cube 2: the blockers form a cycle: 2 -> 3 -> 2\n");
    fs::remove(file);
    // With the file gone the tool must return 1 and name the file in its output, not let an
    // exception out.
    std::ostringstream missing;
    EXPECT_EQ(RunValidate({file}, false, 3, missing), 1);
    EXPECT_NE(missing.str().find(file), std::string::npos);

    std::vector<int> size;
    EXPECT_TRUE(ParseSize("5x4x3", size));
    EXPECT_EQ(size, (std::vector<int>{5, 4, 3}));
    // Refused are empty text, a missing number, zero, a negative, a fourth number and a trailing
    // space.
    for (auto bad : {"", "x", "3x", "0", "3x-1", "1x2x3x4", "4 "}) EXPECT_FALSE(ParseSize(bad, size)) << bad;
}

}  // namespace
}  // namespace Zorel::Levels

namespace Zorel::Levels {
namespace {

TEST(LevelExpansion, RefusesAFolderWithoutLevelsAndAnEntryNamingFolderAndFiles) {
    auto dir = fs::temp_directory_path() / ("zorel_level_folder_" + std::to_string(::getpid()));
    struct Case {
        std::string Entry;
        std::string Message;  // after the folder's name
    };
    // In the first case the folder exists but holds only notes.txt, in the second there is no such
    // folder, and the third gives both ways of naming levels at once.
    for (auto& c : {Case{R"("folder": "levels")", "s.json: /objects/0/folder: no level files in 'levels'"},
                    Case{R"("folder": "missing")", "s.json: /objects/0/folder: cannot list 'missing'"},
                    Case{R"("folder": "levels", "files": ["l.json"])",
                         "s.json: /objects/0: the entry needs either 'folder' or 'files'"}}) {
        // Each case starts from an empty folder, also when an earlier run ended before its
        // cleanup.
        fs::remove_all(dir);
        fs::create_directories(dir / "levels");
        std::ofstream(dir / "levels/notes.txt") << "no level";
        std::ofstream(dir / "build.json") << R"({"scenes": ["s.json"]})";
        std::ofstream(dir / "s.json") << R"({"objects": [{"expand": "levels", )" << c.Entry << "}]}";
        try {
            Engine::Runtime world;
            // The scenes named in build.json are read while the library is constructed, so the
            // error has to come from here and nothing is called on the library afterwards.
            Engine::SceneLibrary library(dir);
            ADD_FAILURE() << "accepted " << c.Entry;
        } catch (const Engine::SceneError& e) {
            // The message begins with the scene file's full path, so joining the folder to
            // "s.json: ..." gives the whole expected text.
            EXPECT_EQ(std::string(e.what()), (dir / c.Message).string());
        }
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace Zorel::Levels
