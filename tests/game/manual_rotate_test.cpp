// Turning the arrangement by touch: the same swipe in density-independent pixels turns it as far at every
// pixel ratio, a released turn is over within its coast time, and a double tap on empty space brings back
// the view the level started with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Screen.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/CameraProjection.h"
#include "engine/input/Input.h"
#include "game/puzzle/ManualRotate.h"
#include "game/puzzle/PuzzleInput.h"
#include "tests/game/PlayFixture.h"

namespace Zorel::Testing {
namespace {

class ManualRotateTest : public PlayFixture {
  protected:
    ManualRotateTest() : PlayFixture(ZOREL_CONTENT_DIR) { PuzzleInput::Register(); }
    ~ManualRotateTest() override { PuzzleInput::Unregister(); }

    // The second level, started, so nothing of the tutorial locks the turning.
    void PlaySecondLevel(float pixelRatio) {
        SaveController::SetLevelTotal(2);
        rt.LoadSceneNow(0);
        Engine::Screen::SetSize(static_cast<int>(390 * pixelRatio), static_cast<int>(844 * pixelRatio));
        Engine::Screen::SetPixelRatio(pixelRatio);
        Engine::Input::Install(rt);
        Frames(2);
        Controller()->GameStarted();
        Frames(2);
    }
    glm::quat Turn() { return Object("Levels/Level 2")->GetTransform().LocalRotation(); }

    // A swipe of `dp` density-independent pixels to the right from the middle, over ten frames.
    void Swipe(float dp) {
        float ratio = Engine::Screen::PixelRatio();
        glm::vec2 from(static_cast<float>(Engine::Screen::Width()) * 0.5f,
                       static_cast<float>(Engine::Screen::Height()) * 0.5f);
        Engine::Input::PointerDown(0, from);
        for (int i = 1; i <= 10; ++i) {
            glm::vec2 at = from + glm::vec2(dp * ratio * static_cast<float>(i) / 10.0f, 0.0f);
            Engine::Input::PointerMove(0, at);
            if (i == 10) Engine::Input::PointerUp(0, at);
            Frames(1);
        }
    }
    // A swipe as a touch screen sends it: one move a frame, and the release in a frame of its own at the
    // point of the last move; `still` frames of the finger held where it is come before the release.
    void Fling(float dp, int still = 0) {
        float ratio = Engine::Screen::PixelRatio();
        glm::vec2 from(static_cast<float>(Engine::Screen::Width()) * 0.5f,
                       static_cast<float>(Engine::Screen::Height()) * 0.5f),
            at = from;
        Engine::Input::PointerDown(0, from);
        Frames(1);
        for (int i = 1; i <= 10; ++i) {
            at = from + glm::vec2(dp * ratio * static_cast<float>(i) / 10.0f, 0.0f);
            Engine::Input::PointerMove(0, at);
            Frames(1);
        }
        for (int i = 0; i < still; ++i) {
            Engine::Input::PointerMove(0, at);
            Frames(1);
        }
        Engine::Input::PointerUp(0, at);
        Frames(1);
    }
    static float Degrees(glm::quat a, glm::quat b) {
        return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
    }
    void TapAt(glm::vec2 at) {
        Engine::Input::PointerDown(0, at);
        Engine::Input::PointerUp(0, at);
        Frames(1);
    }
};

TEST_F(ManualRotateTest, TheSameSwipeTurnsAsFarAtEveryPixelRatio) {
    std::vector<glm::quat> turns;
    for (float ratio : {1.0f, 2.0f, 3.0f}) {
        PlaySecondLevel(ratio);
        auto start = Turn();
        Swipe(60.0f);
        Seconds(1.0);
        EXPECT_GT(1.0f - std::abs(glm::dot(Turn(), start)), 1e-4f) << "the swipe turned nothing at " << ratio;
        turns.push_back(Turn());
    }
    for (std::size_t i = 1; i < turns.size(); ++i)
        EXPECT_NEAR(std::abs(glm::dot(turns[i], turns[0])), 1.0f, 1e-6f) << "ratio " << i + 1 << " against 1";
}

TEST_F(ManualRotateTest, AReleasedTurnIsOverWithinItsCoastTime) {
    PlaySecondLevel(1.0f);
    Swipe(150.0f);
    auto released = Turn();
    Frames(2);
    EXPECT_NE(Turn(), released) << "a flung turn coasts on";
    auto& rotate = *Object("Levels/Level 2")->GetComponent<ManualRotate>();
    Seconds(rotate.CoastSeconds);
    auto settled = Turn();
    Seconds(1.0);
    EXPECT_EQ(Turn(), settled);
}

// The release repeats the last move's point: a zero-delta move, which once read as a drag that had
// stopped, so no fling ever coasted.
TEST_F(ManualRotateTest, AFlingReleasedInAFrameOfItsOwnCoastsAndStopsWithinItsCoastTime) {
    PlaySecondLevel(3.0f);
    auto start = Turn();
    Fling(150.0f);
    auto released = Turn();
    ASSERT_GT(Degrees(released, start), 1.0f);
    Frames(6);
    EXPECT_GT(Degrees(Turn(), released), 1.0f) << "the fling stopped at the release";
    auto& rotate = *Object("Levels/Level 2")->GetComponent<ManualRotate>();
    Seconds(rotate.CoastSeconds);
    auto settled = Turn();
    Seconds(1.0);
    EXPECT_EQ(Turn(), settled);
}

TEST_F(ManualRotateTest, AFingerHeldStillBeforeItsReleaseStopsTheTurn) {
    PlaySecondLevel(1.0f);
    Fling(150.0f, 12);
    auto released = Turn();
    Seconds(1.0);
    EXPECT_EQ(Turn(), released);
}

TEST_F(ManualRotateTest, ADoubleTapOnEmptySpaceBringsBackTheStartingView) {
    PlaySecondLevel(2.0f);
    auto start = Turn();
    auto* camera = Engine::ActiveCamera();
    float fieldOfView = camera->FieldOfView;
    auto framedAt = camera->GetTransform().Position();
    Swipe(80.0f);
    Engine::Input::Wheel(3.0f, {static_cast<float>(Engine::Screen::Width()) * 0.3f,
                                static_cast<float>(Engine::Screen::Height()) * 0.4f});
    Seconds(1.0);
    ASSERT_NE(Turn(), start);
    ASSERT_GT(camera->Zoom, 1.0f);
    ASSERT_NE(camera->LensShift, glm::vec2(0.0f));
    // The band below the level is empty in play.
    glm::vec2 empty(static_cast<float>(Engine::Screen::Width()) * 0.5f,
                    static_cast<float>(Engine::Screen::Height()) - 20.0f);
    TapAt(empty);
    EXPECT_NE(Turn(), start) << "one tap is not enough";
    Frames(5);
    TapAt(empty);
    EXPECT_EQ(Turn(), start);
    EXPECT_EQ(camera->Zoom, 1.0f);
    EXPECT_EQ(camera->LensShift, glm::vec2(0.0f));
    EXPECT_EQ(camera->FieldOfView, fieldOfView);
    EXPECT_LT(glm::distance(camera->GetTransform().Position(), framedAt), 1e-3f);
    // Two taps too far apart in time are two single taps.
    Swipe(80.0f);
    Seconds(1.0);
    TapAt(empty);
    Seconds(1.0);
    TapAt(empty);
    EXPECT_NE(Turn(), start);
}

}  // namespace
}  // namespace Zorel::Testing
