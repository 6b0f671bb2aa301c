// The first level's tutorial on the game's own content: hints step by step, the rotation lock, the
// pulsing arrows and the cube that joins at the third step; and every authored level's blockers agree
// with its geometry and leave it solvable.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include <glm/geometric.hpp>

#include "engine/core/Screen.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/puzzle/ManualRotate.h"
#include "game/puzzle/PuzzleInput.h"
#include "game/puzzle/Tut.h"
#include "tests/game/PlayFixture.h"

namespace Zorel::Testing {
namespace {

class TutorialTest : public PlayFixture {
  protected:
    TutorialTest() : PlayFixture(ZOREL_CONTENT_DIR) {}
    Tut& Tutorial() { return *Object("Tutorial")->GetComponent<Tut>(); }
    ManualRotate& Rotation() { return *Object("Levels/Level 1")->GetComponent<ManualRotate>(); }
    bool Hint(int n) { return Object("Tutorial/Hint " + std::to_string(n))->ActiveSelf(); }
    glm::quat Turn() { return Object("Levels/Level 1")->GetTransform().LocalRotation(); }
};

TEST_F(TutorialTest, StepsThroughItsHintsAsCubesLeave) {
    Boot();
    ASSERT_TRUE(Object("Levels/Level 1")->ActiveSelf()) << "a fresh player starts on the tutorial level";
    auto arrowsShown = [&] {
        std::string shown;
        for (const char* name : {"1", "2a", "2b"})
            if (Object(std::string("Tutorial/Arrow ") + name)->ActiveSelf()) shown += name;
        return shown;
    };
    EXPECT_EQ(arrowsShown(), "") << "no arrow before the tutorial begins";
    Tutorial().StartTut();
    EXPECT_EQ(arrowsShown(), "1");
    EXPECT_TRUE(Hint(1));
    EXPECT_TRUE(Rotation().IsTut);

    // Locked: a drag does not turn the arrangement. The first arrow pulses towards 0.25.
    auto before = Turn();
    Rotation().RotateAB({40.0f, 10.0f});
    Frames(16);
    EXPECT_EQ(Turn(), before);
    EXPECT_LT(Object("Tutorial/Arrow 1")->GetTransform().LocalScale().x, 1.0f);

    Cube("Levels/Level 1/Cube 1")->Select();
    EXPECT_FALSE(Rotation().IsTut) << "the first cube to leave unlocks rotation";
    EXPECT_FALSE(Hint(1));
    EXPECT_TRUE(Hint(2));
    EXPECT_EQ(arrowsShown(), "") << "the first arrow's cube has gone";
    auto arrow1 = Object("Tutorial/Arrow 1")->GetTransform().LocalScale();
    Rotation().RotateAB({40.0f, 0.0f});
    EXPECT_NE(Turn(), before);
    Frames(8);
    EXPECT_EQ(Object("Tutorial/Arrow 1")->GetTransform().LocalScale(), arrow1)
        << "its pulse stopped where it stood";

    auto* third = Cube("Levels/Level 1/Cube 3");
    EXPECT_FALSE(third->Enabled());
    EXPECT_EQ(Controller()->CubeList.size(), 2u);
    Cube("Levels/Level 1/Cube 2")->Select();
    EXPECT_TRUE(third->Enabled());
    EXPECT_TRUE(Hint(3));
    EXPECT_EQ(arrowsShown(), "2a2b");
    Frames(16);
    EXPECT_EQ(Controller()->CubeList.size(), 3u) << "cube 3 has joined";
    EXPECT_LT(Object("Tutorial/Arrow 2a")->GetTransform().LocalScale().x, 1.0f);
    EXPECT_LT(Object("Tutorial/Arrow 2b")->GetTransform().LocalScale().x, 1.0f);

    third->Select();
    EXPECT_EQ(Tutorial().Step(), 3);
    EXPECT_FALSE(Hint(1) || Hint(2) || Hint(3)) << "after the last hint nothing more is shown";
    EXPECT_EQ(arrowsShown(), "");
}

TEST_F(TutorialTest, OnALaterLevelItShowsNothing) {
    SaveController::SetLevelTotal(2);
    Boot();
    Tutorial().StartTut();
    EXPECT_FALSE(Hint(1));
    EXPECT_FALSE(Object("Tutorial/Arrow 1")->ActiveSelf());
    EXPECT_FALSE(Rotation().IsTut);
}

TEST_F(TutorialTest, ARestartOfTheFirstLevelStartsItAgain) {
    Boot();
    Tutorial().StartTut();
    Cube("Levels/Level 1/Cube 1")->Select();
    Controller()->Restart();
    Frames(2);
    EXPECT_FALSE(Hint(2));
    Tutorial().StartTut();
    EXPECT_TRUE(Hint(1));
    EXPECT_EQ(Tutorial().Step(), 0);
}

TEST_F(TutorialTest, ALockedDragLetsATurnUnderWayDieAway) {
    Boot();
    Rotation().RotateAB({30.0f, 0.0f});
    Frames(1);
    Rotation().IsTut = true;
    auto locked = Turn();
    Frames(30);
    EXPECT_NE(Turn(), locked) << "the turn carries on";
    Frames(200);
    auto settled = Turn();
    Frames(10);
    EXPECT_EQ(Turn(), settled) << "and dies away";
}

TEST_F(TutorialTest, TheLateCubeWaitsGhostedUnderALockUntilItJoins) {
    Boot();
    auto* third = Cube("Levels/Level 1/Cube 3");
    auto* mesh = third->GetGameObject().GetComponentInChildren<Engine::MeshRenderer>();
    auto* lock = Object("Tutorial/Lock")->GetComponent<Engine::UI::Image>();
    ASSERT_NE(Tutorial().WaitingMaterial(), nullptr);
    EXPECT_EQ(mesh->SharedMaterial, Tutorial().WaitingMaterial());
    EXPECT_TRUE(lock->Enabled()) << "a lock over the waiting cube, before the start too";
    Tutorial().StartTut();
    Cube("Levels/Level 1/Cube 1")->Select();
    Frames(1);
    EXPECT_TRUE(lock->Enabled());
    Cube("Levels/Level 1/Cube 2")->Select();
    Frames(2);
    EXPECT_FALSE(lock->Enabled()) << "it has joined";
    EXPECT_NE(mesh->SharedMaterial, Tutorial().WaitingMaterial()) << "in a colour of the level";

    // When the first level comes round again, its late cube plays from the start: no lock.
    SaveController::SetLevelTotal(101);
    rt.LoadSceneNow(1);
    Frames(2);
    EXPECT_FALSE(Object("Tutorial/Lock")->GetComponent<Engine::UI::Image>()->Enabled());
}

TEST_F(TutorialTest, TheBumpLessonShowsOnlyWhileACubeIsBlockedAndTheDragHintGoesWithADrag) {
    PuzzleInput::Register();
    Boot();
    Engine::Input::Install(rt);
    Tutorial().StartTut();
    Controller()->GameStarted();
    auto lesson = [&] { return Object("Tutorial/Bump Hint")->GetComponent<Engine::UI::Text>()->Enabled(); };
    auto hintText = [&](int n) {
        return Object("Tutorial/Hint " + std::to_string(n))->GetComponent<Engine::UI::Text>()->Enabled();
    };
    Frames(1);
    EXPECT_FALSE(lesson()) << "nothing has bumped";

    Cube("Levels/Level 1/Cube 2")->Select();  // behind cube 1: it bumps
    Frames(1);
    EXPECT_TRUE(lesson());
    EXPECT_FALSE(hintText(1)) << "the step's hint keeps quiet meanwhile";
    EXPECT_TRUE(Hint(1)) << "but its step is still the first";

    Cube("Levels/Level 1/Cube 1")->Select();  // nothing is blocked any more
    Frames(1);
    EXPECT_FALSE(lesson());
    EXPECT_TRUE(Hint(2));
    EXPECT_TRUE(hintText(2));

    // The drag the second hint asks for takes it away; the next step's hint comes all the same.
    glm::vec2 middle(static_cast<float>(Engine::Screen::Width()) * 0.5f,
                     static_cast<float>(Engine::Screen::Height()) * 0.5f);
    Engine::Input::PointerDown(0, middle);
    Frames(1);
    EXPECT_TRUE(Hint(2)) << "a finger that only rests";
    for (int i = 1; i <= 5; ++i) {
        Engine::Input::PointerMove(0, middle + glm::vec2(12.0f * static_cast<float>(i), 0.0f));
        Frames(1);
    }
    Engine::Input::PointerUp(0, middle + glm::vec2(60.0f, 0.0f));
    Frames(1);
    EXPECT_FALSE(Hint(2));
    Seconds(0.5);  // the bump is over
    Cube("Levels/Level 1/Cube 2")->Select();
    EXPECT_TRUE(Hint(3));
    PuzzleInput::Unregister();
}

// Every level of the game scene: the listed blockers are exactly the cubes on the ray from the cube along
// its direction, and some order of taps clears the level.
TEST_F(TutorialTest, EveryAuthoredLevelAgreesWithItsGeometryAndIsSolvable) {
    Boot();
    for (const auto& level : Controller()->Levels()) {
        SCOPED_TRACE(level.Name);
        // A level's cubes are made when it is first switched on.
        level.Obj->SetActive(true);
        auto cubes = level.Obj->GetComponentsInChildren<CubeMove>(true);
        ASSERT_GE(cubes.size(), 3u);
        std::map<CubeMove*, std::set<CubeMove*>> blockers;
        for (auto* cube : cubes)
            for (auto& b : cube->InCubes()) blockers[cube].insert(b.Get());
        // Geometry: positions on a grid, the slide direction from a leaving cube's first step.
        for (auto* cube : cubes) {
            glm::vec3 from = cube->GetTransform().LocalPosition();
            glm::vec3 dir = glm::normalize(cube->SlideDirection());
            std::set<CubeMove*> inTheWay;
            for (auto* other : cubes) {
                if (other == cube) continue;
                glm::vec3 d = other->GetTransform().LocalPosition() - from;
                float along = glm::dot(d, dir);
                if (along > 0.5f && glm::length(d - along * dir) < 0.01f) inTheWay.insert(other);
            }
            EXPECT_EQ(blockers[cube], inTheWay) << cube->GetGameObject().Path();
        }
        // Solvable: peel off cubes whose blockers are all gone.
        std::set<CubeMove*> left(cubes.begin(), cubes.end());
        for (bool progress = true; progress && !left.empty();) {
            progress = false;
            for (auto it = left.begin(); it != left.end();) {
                bool free = true;
                for (auto* b : blockers[*it]) free = free && !left.count(b);
                if (free) {
                    it = left.erase(it);
                    progress = true;
                } else {
                    ++it;
                }
            }
        }
        EXPECT_TRUE(left.empty()) << left.size() << " cubes can never leave";
    }
}

}  // namespace
}  // namespace Zorel::Testing
