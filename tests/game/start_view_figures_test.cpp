// The start view chosen for the screen's shape. On a tall phone, as a player meets it at 390x844 (CSS
// pixels): how large the cubes are, how much of the screen's height the arrangement takes, and how much
// of the free cubes can be seen, printed as figures and held; when it is chosen again; and that no screen
// gets smaller cubes than the authored pose would give it.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/CameraProjection.h"
#include "engine/gfx/ScreenBounds.h"
#include "game/levels/ViewFit.h"
#include "game/puzzle/CameraFraming.h"
#include "game/puzzle/CubeSight.h"
#include "game/puzzle/ManualRotate.h"
#include "tests/game/PlayFixture.h"

namespace Zorel::Testing {
namespace {

struct StartFigures {
    float WidthMin = 0, WidthMedian = 0, WidthMax = 0;
    float HeightShare = 0;
    int Free = 0, FreeUnseen = 0;
    float SeenMin = 0, SeenMedian = 0;  // of the free cubes seen, px²
};

float Median(std::vector<float> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0f : v[v.size() / 2];
}

class StartViewFiguresTest : public PlayFixture {
  protected:
    StartViewFiguresTest() : PlayFixture(ZOREL_CONTENT_DIR) {}

    /// Level `n` as the game opens it at the screen's size; its camera's framing, or nullptr (a failure
    /// said) without a camera or framing.
    CameraFraming* OpenLevel(int n) {
        SaveController::SetLevelTotal(n);
        rt.LoadSceneNow(1);
        Frames(2);
        auto* camera = Engine::ActiveCamera();
        EXPECT_NE(camera, nullptr) << "level " << n;
        auto* framing = camera ? camera->GetGameObject().GetComponent<CameraFraming>() : nullptr;
        EXPECT_NE(framing, nullptr) << "level " << n;
        return framing;
    }

    StartFigures Measure(int level) {
        SaveController::SetLevelTotal(level);
        rt.LoadSceneNow(0);
        Engine::Screen::SetSize(390, 844);
        Engine::Screen::SetPixelRatio(1.0f);
        Frames(2);
        Controller()->GameStarted();
        Frames(1);
        auto* camera = Engine::ActiveCamera();
        EXPECT_NE(camera, nullptr);
        StartFigures f;
        if (!camera) return f;
        glm::vec2 screen(390.0f, 844.0f);
        CubeSight sight(Controller()->CubeList, *camera, screen);
        std::vector<float> widths, seen;
        float top = std::numeric_limits<float>::max(), bottom = -std::numeric_limits<float>::max();
        for (auto& cube : Controller()->CubeList) {
            if (!cube || !cube->GetGameObject().ActiveInHierarchy()) continue;
            auto box = Engine::ScreenBoundsOf(*camera, cube->GetGameObject(), screen);
            if (!box) continue;
            widths.push_back(box->Max.x - box->Min.x);
            top = std::min(top, box->Min.y);
            bottom = std::max(bottom, box->Max.y);
            if (cube->IsComplete || cube->IsMoving() || cube->FirstBlocker()) continue;
            ++f.Free;
            float area = sight.SeenArea(*cube);
            if (area > 0.0f)
                seen.push_back(area);
            else
                ++f.FreeUnseen;
        }
        EXPECT_FALSE(widths.empty());
        if (widths.empty()) return f;
        f.WidthMin = *std::min_element(widths.begin(), widths.end());
        f.WidthMax = *std::max_element(widths.begin(), widths.end());
        f.WidthMedian = Median(widths);
        f.HeightShare = (bottom - top) / screen.y;
        if (!seen.empty()) {
            f.SeenMin = *std::min_element(seen.begin(), seen.end());
            f.SeenMedian = Median(seen);
        }
        return f;
    }
};

// The arrangement's share of a 390x844 screen's height at the start, as measured once the start view was
// chosen for the screen's shape and the cubes framed up to the screen's sides, a few points below so that
// a small change of layout does not trip it: when every screen started from one pose, framed inside a
// margin all round, it was 22%, 24%, 45% and 34%. And no worse to read than then: no more free cubes out
// of sight (level 95's camera, nearer now, sees one fewer through its gaps), the cubes no smaller (5%
// below what was measured).
TEST_F(StartViewFiguresTest, OnATallPhoneTheArrangementUsesTheHeight) {
    struct Case {
        int Level;
        float HeightShareAtLeast;
        int FreeUnseenAtMost;
        float MedianWidthAtLeast;
    };
    for (auto c : {Case{1, 0.36f, 0, 198.0f}, Case{20, 0.32f, 0, 38.0f}, Case{50, 0.48f, 17, 68.0f},
                   Case{95, 0.33f, 21, 42.0f}}) {
        auto f = Measure(c.Level);
        std::cout << fmt::format(
            "[ figure ] level {}: cube width {:.0f}/{:.0f}/{:.0f}, height share {:.0f}%, free cubes unseen "
            "{} of {}, seen area of the free cubes seen min/median {:.0f}/{:.0f} px2\n",
            c.Level, f.WidthMin, f.WidthMedian, f.WidthMax, f.HeightShare * 100.0f, f.FreeUnseen, f.Free,
            f.SeenMin, f.SeenMedian);
        EXPECT_GE(f.HeightShare, c.HeightShareAtLeast) << "level " << c.Level;
        EXPECT_LE(f.FreeUnseen, c.FreeUnseenAtMost) << "level " << c.Level;
        EXPECT_GE(f.WidthMedian, c.MedianWidthAtLeast) << "level " << c.Level;
    }
}

float RotationGap(glm::quat a, glm::quat b) {
    return 1.0f - std::abs(glm::dot(a, b));
}

// The start view is chosen for the screen's shape, the same each time for a level and a screen; a resize
// chooses again while the level shows its start view, keeps a turn the player made, and the reset (a
// double tap) brings the start view for the screen as it is now.
TEST_F(StartViewFiguresTest, TheStartViewFollowsTheScreenUntilThePlayerTurnsTheLevel) {
    Measure(50);
    auto* camera = Engine::ActiveCamera();
    ASSERT_NE(camera, nullptr);
    auto& rig = camera->GetGameObject().GetTransform();
    auto& level = Object("Levels/Level 50")->GetTransform();
    glm::quat tallTurn = level.Rotation(), tallLook = rig.Rotation();
    auto* framing = camera->GetGameObject().GetComponent<CameraFraming>();
    ASSERT_NE(framing, nullptr);
    framing->ChooseStartView = false;
    framing->ResetView();
    EXPECT_GT(RotationGap(level.Rotation(), tallTurn) + RotationGap(rig.Rotation(), tallLook), 1e-3f)
        << "level 50 starts in another pose than the authored one on a tall phone";
    framing->ChooseStartView = true;
    framing->ResetView();
    EXPECT_LT(RotationGap(level.Rotation(), tallTurn), 1e-6f) << "the same pose again";
    EXPECT_LT(RotationGap(rig.Rotation(), tallLook), 1e-6f);

    Engine::Screen::SetSize(844, 390);
    Frames(1);
    glm::quat wideTurn = level.Rotation();
    EXPECT_GT(RotationGap(wideTurn, tallTurn), 1e-3f) << "turned to landscape, another pose";
    Engine::Screen::SetSize(390, 844);
    Frames(1);
    EXPECT_LT(RotationGap(level.Rotation(), tallTurn), 1e-6f) << "and back";

    auto* rotate = Object("Levels/Level 50")->GetComponent<ManualRotate>();
    rotate->RotateAB({60.0f, 0.0f});
    glm::quat turned = level.Rotation();
    Engine::Screen::SetSize(844, 390);
    Frames(1);
    EXPECT_LT(RotationGap(level.Rotation(), turned), 1e-6f) << "the player's turn is kept through a resize";
    rotate->ResetView();
    Frames(1);
    EXPECT_LT(RotationGap(level.Rotation(), wideTurn), 1e-6f) << "the reset gives the landscape start view";
}

// Wherever the start view is chosen, its cubes are never smaller than the authored pose's (within 1.5%:
// a steeper look changes the width a flat arrangement fills a little), on every level, upright
// and turned.
TEST_F(StartViewFiguresTest, NoLevelStartsWithSmallerCubesThanTheAuthoredPoseGives) {
    rt.LoadSceneNow(0);
    Frames(2);
    auto count = static_cast<int>(Controller()->Levels().size());
    for (auto size :
         {glm::ivec2(390, 844), glm::ivec2(1280, 720), glm::ivec2(844, 390), glm::ivec2(768, 1024)}) {
        Engine::Screen::SetSize(size.x, size.y);
        for (int n = 1; n <= count; ++n) {
            auto* framing = OpenLevel(n);
            ASSERT_NE(framing, nullptr);
            auto* camera = Engine::ActiveCamera();
            glm::vec2 screen(static_cast<float>(size.x), static_cast<float>(size.y));
            auto median = [&] {
                std::vector<float> widths;
                for (std::size_t i = 0; i < framing->arrangement->ChildCount(); ++i)
                    if (auto box = Engine::ScreenBoundsOf(*camera, *framing->arrangement->Child(i), screen))
                        widths.push_back(box->Max.x - box->Min.x);
                return Median(widths);
            };
            float chosen = median();
            framing->ChooseStartView = false;
            framing->ResetView();
            float authored = median();
            // The pose's rule weighs the median depth of the corners; the median of the cubes' boxes may
            // differ from it by a few tenths of a percent more.
            EXPECT_GE(chosen, authored * 0.985f) << "level " << n << " at " << size.x << "x" << size.y;
        }
    }
}

// Which start pose each level takes at each screen size, as one character a level ('0' plus its place
// in StartPoses(), so the turns between the quarter turns read as ':' and on): a faster search or sight
// test must choose the same.
TEST_F(StartViewFiguresTest, EachLevelStartsInTheSamePoseAsBefore) {
    struct Case {
        glm::ivec2 Size;
        const char* Poses;  // levels 1, 2, ...
    };
    const Case cases[] = {
        {{390, 844},
         "50<0032004<356200082550000284540<65071335<5105618850205553506584010580<35405<0554770200453550000270"
         "5"},
        {{360, 640},
         "30000000;100262800220000801002030000000500005024800016004800600000000020000000>00260200000300400108"
         "0"},
        {{1280, 720},
         "300000000300262006250000302036006000620000300005800028005000300007002020300000700060500230300000236"
         "3"},
        {{768, 1024},
         "00080000;000200800200000520002030000000500005020800006000800000000000020000000000260000000000400008"
         "0"},
        {{844, 390},
         "000700000000201000210000500000000000000000000000800017007000000000000020000000000060100030100000006"
         "0"},
    };
    rt.LoadSceneNow(0);
    Frames(2);
    auto count = static_cast<int>(Controller()->Levels().size());
    auto poses = Levels::StartPoses();
    for (auto& c : cases) {
        Engine::Screen::SetSize(c.Size.x, c.Size.y);
        std::string chosen;
        for (int n = 1; n <= count; ++n) {
            auto* framing = OpenLevel(n);
            ASSERT_NE(framing, nullptr);
            auto* camera = Engine::ActiveCamera();
            auto& level = framing->arrangement->GetTransform();
            auto& rig = camera->GetGameObject().GetTransform();
            glm::quat turn = level.Rotation(), look = rig.Rotation();
            framing->ChooseStartView = false;
            framing->ResetView();
            glm::quat authoredTurn = level.Rotation(), authoredLook = rig.Rotation();
            std::size_t nearest = 0;
            float gap = std::numeric_limits<float>::max();
            for (std::size_t k = 0; k < poses.size(); ++k) {
                float g = RotationGap(Levels::PosedArrangement(authoredTurn, poses[k]), turn) +
                          RotationGap(Levels::PosedRig(authoredLook, poses[k]), look);
                if (g < gap) gap = g, nearest = k;
            }
            EXPECT_LT(gap, 1e-5f) << "level " << n << " starts in none of the poses";
            chosen += static_cast<char>('0' + nearest);
        }
        EXPECT_EQ(chosen, c.Poses) << "at " << c.Size.x << "x" << c.Size.y;
    }
}

}  // namespace
}  // namespace Zorel::Testing
