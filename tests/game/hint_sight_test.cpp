// The hint marks a cube the player can see: of the free cubes, the first seen from the current view, and
// when none is seen the arrangement turns until the marked one shows. What is seen is checked against
// plain ray casts into the scene's colliders, so the lattice walk is held to what a tap would hit. The
// hint keeps its lattice from one choice to the next: it must answer as a fresh look does, whatever
// happened to the cubes in between.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Screen.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/CameraProjection.h"
#include "engine/gfx/ScreenBounds.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/puzzle/CubeSight.h"
#include "game/puzzle/Hint.h"
#include "game/puzzle/ManualRotate.h"
#include "tests/game/PlayFixture.h"

namespace Zorel::Testing {
namespace {

class HintSightTest : public PlayFixture {
  protected:
    HintSightTest() : PlayFixture(ZOREL_CONTENT_DIR) {}

    void Play(int level) {
        SaveController::SetLevelTotal(level);
        rt.LoadSceneNow(0);
        Engine::Screen::SetSize(390, 844);
        Frames(2);
        Controller()->GameStarted();
        Frames(1);
    }
    glm::vec2 Screen() const {
        return {static_cast<float>(Engine::Screen::Width()), static_cast<float>(Engine::Screen::Height())};
    }
    CubeSight Sight() { return CubeSight(Controller()->CubeList, *Engine::ActiveCamera(), Screen()); }
    // Of 81 rays from the camera through the cube's box, how many hit the cube first.
    int Hits(const CubeMove& cube) {
        auto* camera = Engine::ActiveCamera();
        int hits = 0;
        for (float fx = 0.1f; fx < 1.0f; fx += 0.1f)
            for (float fy = 0.1f; fy < 1.0f; fy += 0.1f) {
                auto box = Engine::ScreenBoundsOf(*camera, cube.GetGameObject(), Screen());
                if (!box) return 0;
                glm::vec2 at = box->Min + (box->Max - box->Min) * glm::vec2(fx, fy);
                auto hit = Engine::Physics::Raycast(Engine::ScreenPointToRay(*camera, at, Screen()));
                hits += hit && &hit->Collider->GetGameObject() == &cube.GetGameObject();
            }
        return hits;
    }
    // The choice as it was made before the lattice was kept: a fresh look for every choice.
    HintChoice FreshChoice(const std::vector<Engine::Handle<CubeMove>>& cubes) {
        auto* first = Hint::FirstFree(cubes);
        if (!first) return {};
        CubeSight sight(cubes, *Engine::ActiveCamera(), Screen());
        for (auto& handle : cubes)
            if (auto* cube = handle.Get(); cube && IsFree(*cube) && sight.Seen(*cube)) return {cube, true};
        return {first, false};
    }
    // The kept look, brought up to date, against a fresh one: every cube's seen area and the choice.
    void ExpectAsFresh(CubeSight& kept, Hint& hint, const std::vector<Engine::Handle<CubeMove>>& cubes,
                       const std::string& what) {
        auto* camera = Engine::ActiveCamera();
        kept.Update(cubes, *camera, Screen());
        CubeSight fresh(cubes, *camera, Screen());
        int differ = 0;
        for (auto& handle : cubes)
            if (auto* cube = handle.Get())
                differ +=
                    kept.SeenArea(*cube) != fresh.SeenArea(*cube) || kept.Seen(*cube) != fresh.Seen(*cube);
        EXPECT_EQ(differ, 0) << what << ": cubes seen otherwise than by a fresh look";
        std::vector<CubeMove*> free;
        for (auto& handle : cubes)
            if (auto* cube = handle.Get(); cube && IsFree(*cube)) free.push_back(cube);
        EXPECT_EQ(kept.Free(), free) << what << ": the kept freedom differs from IsFree";
        auto before = FreshChoice(cubes);
        auto now = hint.Choose(cubes, camera, Screen());
        EXPECT_EQ(now.Cube, before.Cube) << what;
        EXPECT_EQ(now.Seen, before.Seen) << what;
    }
    // A free cube that is the first blocker of another, and that other.
    std::pair<CubeMove*, CubeMove*> FreeBlockerAndWaiter() {
        for (auto& cube : Controller()->CubeList)
            if (auto* blocker = cube->FirstBlocker(); blocker && !cube->IsMoving() && IsFree(*blocker))
                return {blocker, cube.Get()};
        return {};
    }
    CubeMove* FirstBlocked() {
        for (auto& cube : Controller()->CubeList)
            if (cube->FirstBlocker() && !cube->IsMoving()) return cube.Get();
        return nullptr;
    }
};

// Every change the cubes go through between two hints, one after another on one kept look (and one kept
// hint), each checked against a fresh look; the arrangement turned to four sides and tipped.
TEST_F(HintSightTest, AKeptLookAnswersAsAFreshOne) {
    Play(95);
    auto& cubes = Controller()->CubeList;
    auto& level = Object("Levels/Level 95")->GetTransform();
    auto* camera = Engine::ActiveCamera();
    glm::quat start = level.LocalRotation();
    CubeSight kept;
    Hint hint;
    int seenChoices = 0, unseenChoices = 0;
    auto step = [&](const std::string& what, const std::function<void()>& change) {
        change();
        for (int side = 0; side < 5; ++side) {
            glm::vec3 turn = side < 4 ? glm::vec3(0.0f, 90.0f * static_cast<float>(side), 0.0f)
                                      : glm::vec3(60.0f, 30.0f, 0.0f);
            level.SetLocalRotation(start * glm::quat(glm::radians(turn)));
            ExpectAsFresh(kept, hint, cubes, what + ", side " + std::to_string(side));
            (FreshChoice(cubes).Seen ? seenChoices : unseenChoices) += 1;
        }
        level.SetLocalRotation(start);
    };
    step("the start", [] {});
    step("a free cube begins to leave", [&] { Hint::FirstFree(cubes)->Select(); });
    step("it slides", [&] { Frames(10); });
    step("it is struck off the list", [&] { Seconds(2.0); });
    step("the first cube of the list leaves", [&] {
        while (!IsFree(*cubes.front())) Hint::FirstFree(cubes)->Select(), Seconds(2.0);
        cubes.front()->Select();
    });
    // The first cube in play sets the lattice's origin: mid-bump it stands off its cell.
    step("the first cube in play bumps", [&] {
        auto first = [&] {
            for (auto& cube : cubes)
                if (!cube->IsComplete) return cube.Get();
            return static_cast<CubeMove*>(nullptr);
        };
        while (first() && IsFree(*first())) first()->Select(), Seconds(2.0);
        ASSERT_NE(first(), nullptr);
        first()->Select();
        Frames(3);
        ASSERT_TRUE(first()->IsMoving());
    });
    step("it bumps on", [&] { Frames(4); });
    step("and is back", [&] { Seconds(1.0); });
    CubeMove* bumped = nullptr;
    step("a blocked cube bumps", [&] {
        bumped = FirstBlocked();
        ASSERT_NE(bumped, nullptr);
        bumped->Select();
        Frames(3);
        ASSERT_TRUE(bumped->IsMoving());
    });
    step("it is back", [&] { Seconds(1.0); });
    step("a cube is switched off", [&] { bumped->GetGameObject().SetActive(false); });
    step("and on again", [&] { bumped->GetGameObject().SetActive(true); });
    // A switched-off component keeps its flags whatever its object does.
    step("a cube's component is switched off", [&] { bumped->SetEnabled(false); });
    step("then its object", [&] { bumped->GetGameObject().SetActive(false); });
    step("its object on again", [&] { bumped->GetGameObject().SetActive(true); });
    step("and its component", [&] { bumped->SetEnabled(true); });
    step("a cube is destroyed", [&] {
        Engine::Object::Destroy(&FirstBlocked()->GetGameObject());
        Frames(1);
    });
    step("a small screen, zoomed and shifted", [&] {
        Engine::Screen::SetSize(360, 640);
        camera->Zoom = 3.0f;
        camera->LensShift = glm::vec2(-20.0f, 20.0f);
    });
    step("the view back", [&] {
        camera->Zoom = 1.0f;
        camera->LensShift = glm::vec2(0.0f);
    });
    EXPECT_GT(seenChoices, 0);
    EXPECT_GT(unseenChoices, 0) << "some views should show no free cube";

    // Lists the kept look did not see: fewer cubes, other cubes, another order.
    std::vector<Engine::Handle<CubeMove>> some(cubes.begin() + 3, cubes.end() - 3);
    ExpectAsFresh(kept, hint, some, "a shorter list");
    // Without the cubes now seen, those they hid show: the kept lattice must have let go of them.
    CubeSight all(cubes, *camera, Screen());
    std::vector<Engine::Handle<CubeMove>> hidden;
    for (auto& cube : cubes)
        if (!cube.Get() || !all.Seen(*cube)) hidden.push_back(cube);
    ASSERT_LT(hidden.size(), cubes.size());
    ExpectAsFresh(kept, hint, cubes, "the whole list");
    ExpectAsFresh(kept, hint, hidden, "the list without the cubes seen");
    ExpectAsFresh(kept, hint, cubes, "the whole list again");
    std::vector<Engine::Handle<CubeMove>> reversed(cubes.rbegin(), cubes.rend());
    ExpectAsFresh(kept, hint, reversed, "the list reversed");
    ExpectAsFresh(kept, hint, {}, "no cubes");
    ExpectAsFresh(kept, hint, cubes, "the list once more");
}

// A blocked cube waits on its first blocker: the kept freedom must follow that blocker whether the list
// holds it or not, through its leaving, a leaving set and taken back, and its being struck off early.
TEST_F(HintSightTest, AKeptFreedomFollowsTheBlockerACubeWaitsOn) {
    Play(95);
    auto& cubes = Controller()->CubeList;
    CubeSight kept;
    Hint hint;
    auto without = [&](const CubeMove* left) {
        std::vector<Engine::Handle<CubeMove>> rest;
        for (auto& cube : cubes)
            if (cube.Get() != left) rest.push_back(cube);
        return rest;
    };
    auto leave = [&](CubeMove* cube) {
        cube->Select();
        ASSERT_TRUE(cube->IsComplete);
    };
    struct Case {
        const char* what;
        bool listed;     // the list the kept look was made on holds the blocker
        bool struckOff;  // the blocker is struck off the list before it leaves
        bool flagOnly;   // its leaving is set and taken back by hand, not by a tap
    };
    for (auto c : {Case{"a blocker in the list leaves", true, false, false},
                   Case{"a blocker the list never held leaves", false, false, false},
                   Case{"a blocker struck off before it left leaves", true, true, false},
                   Case{"a blocker's leaving set and taken back", true, false, true}}) {
        SCOPED_TRACE(c.what);
        auto [blocker, waiter] = FreeBlockerAndWaiter();
        ASSERT_NE(blocker, nullptr);
        auto list = c.listed ? cubes : without(blocker);
        ExpectAsFresh(kept, hint, list, "before");
        ASSERT_FALSE(IsFree(*waiter));
        if (c.struckOff) {
            list = without(blocker);
            ExpectAsFresh(kept, hint, list, "struck off");
        }
        if (c.flagOnly) {
            blocker->IsComplete = true;
            ExpectAsFresh(kept, hint, list, "set");
            blocker->IsComplete = false;
            ExpectAsFresh(kept, hint, list, "taken back");
            leave(blocker);
        } else {
            leave(blocker);
        }
        ExpectAsFresh(kept, hint, list, "it has begun to leave");
        Seconds(2.0);
        ExpectAsFresh(kept, hint, cubes, "it has left");
    }
    // A blocker destroyed before it left leaves its waiter's freedom unknowable: the kept choice asks
    // again, as IsFree does, rather than go on calling the waiter blocked.
    auto [blocker, waiter] = FreeBlockerAndWaiter();
    ASSERT_NE(blocker, nullptr);
    ExpectAsFresh(kept, hint, cubes, "before the blocker is destroyed");
    Engine::Object::Destroy(&blocker->GetGameObject());
    Frames(1);
    EXPECT_THROW(IsFree(*waiter), Engine::MissingReferenceError);
    EXPECT_THROW(hint.Choose(cubes, Engine::ActiveCamera(), Screen()), Engine::MissingReferenceError);
}

// A kept look outlives the level it was made on: the same level loaded again puts new cubes in the
// same cells (and may put its arrangement where the old one was), another level puts others elsewhere.
TEST_F(HintSightTest, AKeptLookAnswersAsAFreshOneAfterAReload) {
    CubeSight kept;
    Hint hint;
    Play(95);
    Hint::FirstFree(Controller()->CubeList)->Select();
    Seconds(2.0);
    ExpectAsFresh(kept, hint, Controller()->CubeList, "level 95, a cube gone");
    Play(95);
    ExpectAsFresh(kept, hint, Controller()->CubeList, "level 95 again, every cube back");
    Play(40);
    ExpectAsFresh(kept, hint, Controller()->CubeList, "level 40");
    Play(95);
    Engine::ActiveCamera()->Zoom = 3.0f;
    ExpectAsFresh(kept, hint, Controller()->CubeList, "level 95, zoomed in");
}

TEST_F(HintSightTest, WhatTheLatticeSeesIsWhatARayCastHits) {
    Play(95);
    auto sight = Sight();
    int seen = 0, hidden = 0;
    for (auto& cube : Controller()->CubeList) {
        float area = sight.SeenArea(*cube);
        bool byLattice = area > 0.0f;
        int hits = Hits(*cube);
        auto box = Engine::ScreenBoundsOf(*Engine::ActiveCamera(), cube->GetGameObject(), Screen());
        ASSERT_TRUE(box);
        float boxArea = (box->Max.x - box->Min.x) * (box->Max.y - box->Min.y);
        // The two sample differently: a sliver may show to one of them only.
        EXPECT_TRUE(area < 0.05f * boxArea || hits > 0)
            << cube->GetGameObject().Path() << " shows " << area << " px2 and no ray hits it";
        EXPECT_TRUE(byLattice || hits <= 2) << cube->GetGameObject().Path() << ": " << hits << " rays hit it";
        (byLattice ? seen : hidden) += 1;
    }
    EXPECT_GT(seen, 0);
    EXPECT_GT(hidden, 0) << "level 95 hides some of its cubes from the start view";
}

TEST_F(HintSightTest, TheHintMarksAFreeCubeThatIsSeen) {
    Play(95);
    auto& cubes = Controller()->CubeList;
    auto* first = Hint::FirstFree(cubes);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(Controller()->Hints().Mark(Controller()->CubeList));
    auto* hinted = Controller()->Hints().Cube();
    ASSERT_NE(hinted, nullptr);
    EXPECT_EQ(hinted->FirstBlocker(), nullptr);
    EXPECT_TRUE(Sight().Seen(*hinted));
    if (!Sight().Seen(*first)) {
        EXPECT_NE(hinted, first) << "the first free cube is hidden: another is marked";
    }
    EXPECT_FALSE(Object("Levels/Level 95")->GetComponent<ManualRotate>()->IsTurning());
}

// With no free cube in sight (here the view is zoomed and moved off the arrangement), the hint still marks
// the first free cube, clears the zoom and turns the arrangement until the cube shows.
TEST_F(HintSightTest, WithNoFreeCubeSeenTheViewTurnsToTheMarkedOne) {
    Play(95);
    auto& cubes = Controller()->CubeList;
    auto* level = Object("Levels/Level 95");
    auto* camera = Engine::ActiveCamera();
    camera->Zoom = 3.0f;
    camera->LensShift = glm::vec2(-20.0f, 20.0f);
    auto choice = Hint().Choose(cubes, camera, Screen());
    ASSERT_NE(choice.Cube, nullptr);
    ASSERT_FALSE(choice.Seen);
    EXPECT_EQ(choice.Cube, Hint::FirstFree(cubes));
    ASSERT_TRUE(Controller()->Hints().Mark(Controller()->CubeList));
    auto* rotate = level->GetComponent<ManualRotate>();
    EXPECT_TRUE(rotate->IsTurning());
    Seconds(ManualRotate::TurnSeconds + 0.1);
    EXPECT_FALSE(rotate->IsTurning());
    EXPECT_EQ(camera->Zoom, 1.0f);
    EXPECT_TRUE(Sight().Seen(*Controller()->Hints().Cube()));
}

}  // namespace
}  // namespace Zorel::Testing
