// The lattice walk both the hint's view and the model player look through: a line is blocked by the
// first cell it crosses that another cube fills, whichever way it runs across the cells' edges.
#include <gtest/gtest.h>

#include "game/levels/SightGrid.h"

namespace Zorel::Levels {
namespace {

TEST(SightGrid, ALineIsBlockedOnlyByACellItCrossesThatAnotherCubeFills) {
    // An L of three cubes on the z = 0 layer and one above the corner: 0 (0,0,0), 1 (1,0,0),
    // 2 (0,1,0), 3 (0,0,1).
    SightGrid grid({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    struct Case {
        glm::vec3 From, To;
        int Self;
        bool Clear;
        const char* What;
    };
    const Case cases[] = {
        {{-0.501f, 0, 0}, {-5, 0, 0}, SightGrid::EMPTY, true, "off a face, away from the lattice"},
        {{-1, 0, 0}, {3, 0, 0}, SightGrid::EMPTY, false, "straight through a row"},
        {{0, 0, 0}, {-3, 0, 0}, 0, true, "a cube does not hide itself"},
        {{0, 0, 0}, {3, 0, 0}, 0, false, "but its neighbour does"},
        {{1.501f, 0, 0}, {1.501f, 3, 0}, SightGrid::EMPTY, true, "beside the box, never in it"},
        {{1, 1, 0}, {1, 1, 3}, SightGrid::EMPTY, true, "an empty cell of the box, up and out"},
        {{1, 1, 0}, {-1, -1, 0}, SightGrid::EMPTY, false, "diagonally into the filled corner"},
        {{1, 1, 0}, {1.4f, 1.4f, 0}, SightGrid::EMPTY, true, "stops short of anything"},
        {{-0.4f, 1.6f, 0}, {1.6f, -0.4f, 0}, SightGrid::EMPTY, false, "across the corner's cells"},
        {{5, 5, 5}, {-5, -5, -5}, SightGrid::EMPTY, true, "starts outside the box"},
    };
    for (const auto& c : cases) EXPECT_EQ(grid.LineIsClear(c.From, c.To, c.Self), c.Clear) << c.What;

    EXPECT_EQ(grid.At({0, 1, 0}), 2);
    EXPECT_EQ(grid.At({1, 1, 0}), SightGrid::EMPTY);
    EXPECT_EQ(grid.At({2, 0, 0}), SightGrid::OUTSIDE);
    grid.Clear({1, 0, 0});
    EXPECT_TRUE(grid.LineIsClear({0.501f, 0, 0}, {3, 0, 0})) << "a cleared cell hides nothing";
    grid.Clear({9, 9, 9});  // outside the box: nothing to clear
    EXPECT_EQ(grid.At({0, 0, 1}), 3);
}

TEST(SightGrid, TooLargeABoxOrNoCubesHoldsNoCells) {
    SightGrid spread({{0, 0, 0}, {99, 99, 99}}, 1000);
    EXPECT_FALSE(spread.Covers());
    EXPECT_TRUE(spread.LineIsClear({-1, 0, 0}, {100, 0, 0}));
    EXPECT_FALSE(SightGrid(std::vector<glm::ivec3>{}).Covers());
    EXPECT_TRUE(SightGrid({{0, 0, 0}, {9, 9, 9}}, 1000).Covers()) << "exactly the limit";
}

// Made again in place, as the hint's kept lattice is, and filled a cell at a time as cubes come into play.
TEST(SightGrid, ResetAndFillKeepOneCubeACell) {
    SightGrid grid({{0, 0, 0}, {5, 5, 5}});
    EXPECT_FALSE(grid.Reset({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}})) << "two cubes in one cell";
    EXPECT_EQ(grid.At({0, 0, 0}), 2) << "the later one holds it";
    EXPECT_EQ(grid.At({2, 0, 0}), SightGrid::OUTSIDE) << "the box is the new cells'";
    EXPECT_TRUE(grid.Reset({{0, 0, 0}, {2, 0, 0}}));
    EXPECT_FALSE(grid.Fill({0, 0, 0}, 5)) << "a filled cell";
    EXPECT_FALSE(grid.Fill({3, 0, 0}, 5)) << "off the box";
    EXPECT_TRUE(grid.Fill({1, 0, 0}, 5));
    EXPECT_EQ(grid.At({1, 0, 0}), 5);
    EXPECT_FALSE(grid.LineIsClear({-1, 0, 0}, {0.6f, 0, 0}, 0)) << "the filled cell blocks";
    EXPECT_TRUE(grid.Reset({}));
    EXPECT_FALSE(grid.Covers());
    EXPECT_FALSE(grid.Fill({0, 0, 0}, 0));
}

}  // namespace
}  // namespace Zorel::Levels
