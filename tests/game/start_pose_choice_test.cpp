// The start pose chosen for a tall play area, from the fit alone: a long row turned further into depth
// between the quarter turns shows its cubes wider on screen, and takes that turn; a compact block keeps a
// quarter turn; a turn the caller finds unreadable is never taken.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "game/levels/LevelExpander.h"
#include "game/levels/ViewFit.h"

namespace Zorel::Levels {
namespace {

struct Arrangement {
    std::vector<glm::vec3> Cells;
    std::vector<glm::vec3> Offsets;  // every cube's corners from the box's centre
};

Arrangement Box(glm::ivec3 size) {
    Arrangement a;
    for (int x = 0; x < size.x; ++x)
        for (int y = 0; y < size.y; ++y)
            for (int z = 0; z < size.z; ++z) a.Cells.emplace_back(x, y, z);
    glm::vec3 centre = glm::vec3(size - 1) * 0.5f;
    for (auto& c : a.Cells)
        for (int k = 0; k < 8; ++k)
            a.Offsets.push_back(
                c - centre +
                glm::vec3((k & 1) ? 0.5f : -0.5f, (k & 2) ? 0.5f : -0.5f, (k & 4) ? 0.5f : -0.5f));
    return a;
}

const glm::quat TURN(glm::radians(glm::vec3(0.0f, START_YAW_DEGREES, 0.0f)));
const glm::quat LOOK(glm::radians(glm::vec3(CAMERA_PITCH_DEGREES, 0.0f, 0.0f)));
// A phone's play area below the HUD, upright: about 0.8 as wide as tall, at the game's field of view.
const float TAN_Y = std::tan(glm::radians(CAMERA_FIELD_OF_VIEW) * 0.5f) * 0.56f;
const ViewWindow TALL{-TAN_Y * 0.8f, TAN_Y * 0.8f, -TAN_Y, TAN_Y};
constexpr float NEAR_CLIP = 0.1f;

// The median of the cubes' widths on screen, in tangents of the view angle, seen as `choice` stands.
float MedianCubeWidth(const Arrangement& a, const StartChoice& choice) {
    std::vector<glm::vec3> corners;
    CornersInCamera(a.Offsets, TURN, LOOK, choice.Pose, corners);
    std::vector<float> widths;
    for (std::size_t cube = 0; cube < a.Cells.size(); ++cube) {
        float lo = std::numeric_limits<float>::max(), hi = -lo;
        for (std::size_t k = 0; k < 8; ++k) {
            auto& p = corners[cube * 8 + k];
            float x = (p.x - choice.Fit.Shift.x) / (choice.Fit.Distance + p.z);
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        widths.push_back(hi - lo);
    }
    std::nth_element(widths.begin(), widths.begin() + std::ssize(widths) / 2, widths.end());
    return widths[widths.size() / 2];
}

auto QuarterTurnsOnly = [](const StartChoice& c) { return QuarterTurn(c.Pose); };

TEST(StartPoseChoiceTest, ALongRowTurnsBetweenQuarterTurnsForWiderCubes) {
    auto row = Box({12, 1, 1});
    auto chosen = ChooseStartPose(row.Offsets, TURN, LOOK, TALL, NEAR_CLIP);
    auto quarter = ChooseStartPose(row.Offsets, TURN, LOOK, TALL, NEAR_CLIP, QuarterTurnsOnly);
    ASSERT_TRUE(chosen && quarter);
    EXPECT_FALSE(QuarterTurn(chosen->Pose)) << chosen->Pose.YawDegrees;
    EXPECT_GT(MedianCubeWidth(row, *chosen), MedianCubeWidth(row, *quarter) * START_POSE_GAIN);
    // And it stands taller in the play area than the best quarter turn does.
    EXPECT_GT(chosen->Fit.Fill.y, quarter->Fit.Fill.y);
}

TEST(StartPoseChoiceTest, ACompactBlockKeepsAQuarterTurnAndRefusedTurnsAreNeverTaken) {
    for (auto size : {glm::ivec3(3, 3, 3), glm::ivec3(5, 2, 5), glm::ivec3(12, 1, 1)}) {
        auto block = Box(size);
        auto guarded = ChooseStartPose(block.Offsets, TURN, LOOK, TALL, NEAR_CLIP, QuarterTurnsOnly);
        ASSERT_TRUE(guarded);
        EXPECT_TRUE(QuarterTurn(guarded->Pose)) << size.x << "x" << size.y << "x" << size.z;
    }
    auto cube = Box({3, 3, 3});
    auto chosen = ChooseStartPose(cube.Offsets, TURN, LOOK, TALL, NEAR_CLIP);
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(QuarterTurn(chosen->Pose)) << chosen->Pose.YawDegrees;
}

}  // namespace
}  // namespace Zorel::Levels
