// A cube's tap: the slide's frames and distance, the bump's legs, blockers judged by IsComplete, the
// first-frame scaling, and a reload under a running slide.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/scene_io/SceneManager.h"
#include "tests/game/PlayFixture.h"

namespace Zorel::Testing {
namespace {

using Engine::HapticPreset;

// The Row: A at x=1 leaves to +x; B at x=0 is blocked by A; C at x=-1 by B and A, and bumps along +2y.
class CubeMoveTest : public PlayFixture {
  protected:
    void SetUp() override {
        SaveController::SetLevelTotal(3);
        Boot();
        Controller()->GameStarted();
    }
    glm::vec3 At(const char* cube) {
        return Object(std::string("Levels/Row/") + cube)->GetTransform().LocalPosition();
    }
    bool Listed(const char* cube) {
        for (auto& c : Controller()->CubeList)
            if (c.Get() == Cube(std::string("Levels/Row/") + cube)) return true;
        return false;
    }
};

TEST_F(CubeMoveTest, AFreeCubeSlidesFromTheTapsFrameAndLeavesOnTheFrameAfter) {
    auto* a = Cube("Levels/Row/A");
    a->Select();
    EXPECT_TRUE(a->IsComplete) << "complete as it begins to leave";
    EXPECT_FLOAT_EQ(At("A").x, 1.0f + 15.0f / 64.0f) << "the first step is taken in the tap's own frame";
    EXPECT_EQ(Plays(HapticPreset::HeavyImpact), 1u);
    EXPECT_EQ(Sounds("success.wav"), 1u);

    Frames(95);  // 96 frames of 1/64 s: the 1.5 s are used up
    EXPECT_FLOAT_EQ(At("A").x, 1.0f + 22.5f);
    EXPECT_TRUE(Listed("A"));
    EXPECT_TRUE(Object("Levels/Row/A")->ActiveSelf());
    Frames(1);
    EXPECT_FALSE(Listed("A"));
    EXPECT_FALSE(Object("Levels/Row/A")->ActiveSelf());
    EXPECT_FLOAT_EQ(At("A").x, 1.0f + 22.5f) << "no step on the frame it leaves";
}

TEST_F(CubeMoveTest, AtSixtyFramesASecondTheSlideTakesNinetyFrames) {
    auto* a = Cube("Levels/Row/A");
    rt.Frame(1.0 / 60);
    a->Select();
    for (int i = 0; i < 89; ++i) rt.Frame(1.0 / 60);
    EXPECT_TRUE(Listed("A"));
    rt.Frame(1.0 / 60);
    EXPECT_FALSE(Listed("A")) << "90 frame times of 1/60 make up 1.5 s, float sums notwithstanding";
    EXPECT_NEAR(At("A").x, 23.5f, 1e-3f);
}

TEST_F(CubeMoveTest, ABlockedCubeBumpsOutAndBackInFourLegsAndStaysListed) {
    auto* b = Cube("Levels/Row/B");
    glm::vec3 start = At("B");
    b->Select();
    EXPECT_FALSE(b->IsComplete);
    EXPECT_EQ(Plays(HapticPreset::Warning), 1u);
    EXPECT_EQ(Sounds("alert.wav"), 1u);

    Frames(8);  // 0.125 s: the end of the first leg, crashMove 0.25 along rot
    EXPECT_NEAR(At("B").x, start.x + 0.25f, 1e-4f);
    Frames(4);  // half-way back: out-back overshoots, so past the straight line's midpoint
    EXPECT_GT(At("B").x, start.x + 0.125f);
    Frames(4);
    EXPECT_NEAR(At("B").x, start.x, 1e-4f);
    b->Select();  // ignored while bumping
    EXPECT_EQ(Plays(HapticPreset::Warning), 1u);
    Frames(16);
    EXPECT_EQ(At("B"), start) << "ends where it started after 0.5 s";
    EXPECT_TRUE(Listed("B"));

    b->Select();  // judged afresh after the bump
    EXPECT_EQ(Plays(HapticPreset::Warning), 2u);
}

TEST_F(CubeMoveTest, AnAuthoredBumpDirectionIsUsedInsteadOfTheSlideDirection) {
    glm::vec3 start = At("C");
    Cube("Levels/Row/C")->Select();
    Frames(8);
    EXPECT_NEAR(At("C").y, start.y + 0.5f, 1e-4f) << "crashRot (0,2,0) x 0.25";
    EXPECT_FLOAT_EQ(At("C").x, start.x);
}

TEST_F(CubeMoveTest, ABlockerThatHasBegunToLeaveNoLongerBlocks) {
    auto* a = Cube("Levels/Row/A");
    auto* b = Cube("Levels/Row/B");
    auto* c = Cube("Levels/Row/C");
    a->Select();
    b->Select();  // same frame, right behind A
    EXPECT_TRUE(b->IsComplete);
    c->Select();
    EXPECT_TRUE(c->IsComplete);
    EXPECT_EQ(Plays(HapticPreset::Warning), 0u);
}

TEST_F(CubeMoveTest, OneOpenBlockerOfTwoIsEnoughToBump) {
    Cube("Levels/Row/A")->Select();
    Frames(1);
    auto* c = Cube("Levels/Row/C");  // blocked by B (still there) and A (leaving)
    c->Select();
    EXPECT_FALSE(c->IsComplete);
    Frames(40);
    Cube("Levels/Row/B")->Select();
    c->Select();
    EXPECT_TRUE(c->IsComplete);
}

TEST_F(CubeMoveTest, TheFirstChildIsScaledOnTheFirstFrame) {
    // x 1.0 becomes 0.95, any other width 0.45; y becomes 1 and z 0.9.
    EXPECT_EQ(Object("Levels/Row/A/Mesh")->GetTransform().LocalScale(), glm::vec3(0.95f, 1.0f, 0.9f));
    EXPECT_EQ(Object("Levels/Row/B/Mesh")->GetTransform().LocalScale(), glm::vec3(0.45f, 1.0f, 0.9f));
}

TEST_F(CubeMoveTest, ReloadingUnderARunningSlideEndsItWithoutTouchingTheCube) {
    Cube("Levels/Row/A")->Select();
    Frames(10);
    Engine::SceneManager::LoadScene(1);
    Frames(200);
    EXPECT_EQ(Controller()->CubeList.size(), 3u) << "the new scene's cubes, untouched by the old slide";
    EXPECT_FALSE(log.Contains("Routine"));
    EXPECT_FALSE(GameController::IsGamePlaying());
}

TEST_F(CubeMoveTest, QuittingSwitchesTheCubesOff) {
    Cube("Levels/Row/A")->Select();
    rt.RunQuitStep();
    EXPECT_FALSE(Object("Levels/Row/A")->ActiveSelf());
    EXPECT_FALSE(Cube("Levels/Row/A")->IsMoving());
}

}  // namespace
}  // namespace Zorel::Testing
