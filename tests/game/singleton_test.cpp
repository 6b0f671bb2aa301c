// The scene singleton bases: lookup and caching, the missing-service line, creation on first use,
// duplicates removed at the end of the frame, and a reload's new copy.
#include <gtest/gtest.h>

#include "game/services/LookupSingleton.h"
#include "game/services/MonoCreatableSingleton.h"
#include "game/services/MonoSingleton.h"
#include "tests/game/PlayFixture.h"

namespace Zorel::Testing {
namespace {

// Places, omits, duplicates and deactivates components of three empty classes, one for each
// singleton base, and checks what Instance() then returns and logs. With no copy in the scene the
// bases differ: one logs an error and gives null, one builds an object for itself, one gives null
// silently. The play fixture supplies the runtime, the frames and the log.
class Referee : public MonoSingleton<Referee> {};
class Clock : public MonoCreatableSingleton<Clock> {};
class Ticker : public LookupSingleton<Ticker> {};

class SingletonTest : public PlayFixture {};

TEST_F(SingletonTest, TheSceneCopyIsFoundAndCachedWithoutALogLine) {
    auto* placed = Engine::GameObject::Create("Referee")->AddComponent<Referee>();
    EXPECT_EQ(Referee::Instance(), placed);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SingletonTest, AMissingServiceIsReportedAtEveryAccess) {
    EXPECT_EQ(Referee::Instance(), nullptr);
    EXPECT_EQ(Referee::Instance(), nullptr);
    // Two accesses, two lines: a failed lookup is not remembered as already reported.
    EXPECT_EQ(log.Count("Referee is not found in scene. Please add ZInstance typed object to scene."), 2u);
    EXPECT_EQ(log.Lines().at(0).Level, Engine::LogLevel::Error);
    EXPECT_EQ(Ticker::Instance(), nullptr);
    EXPECT_EQ(log.Lines().size(), 2u) << "a lookup-only service is missing silently";
}

TEST_F(SingletonTest, TheGameControllersLineStartsWithItsName) {
    EXPECT_EQ(GameController::Instance(), nullptr);
    EXPECT_EQ(log.Texts().at(0),
              "GameController is not found in scene. Please add ZInstance typed object to scene.");
}

TEST_F(SingletonTest, ACreatableServiceIsMadeOnFirstUseOnAnObjectNamedAfterIt) {
    auto* clock = Clock::Instance();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->GetGameObject().Name(), "Clock");
    EXPECT_EQ(Clock::Instance(), clock);
    // The second access reused the first object instead of creating another.
    EXPECT_EQ(Engine::FindObjectsOfType<Clock>().size(), 1u);
}

TEST_F(SingletonTest, ASecondCopyLosesItsObjectAtTheEndOfTheFrame) {
    auto* first = Engine::GameObject::Create("One")->AddComponent<Referee>();
    // A handle compares equal to null once its object is destroyed, so it can be tested after the
    // frame, where a raw pointer would dangle.
    Engine::Handle<Engine::GameObject> secondObject = Engine::GameObject::Create("Two");
    secondObject->AddComponent<Referee>();
    EXPECT_NE(secondObject, nullptr) << "not before the frame ends";
    Frames(1);
    EXPECT_EQ(secondObject, nullptr);
    EXPECT_EQ(Referee::Instance(), first);
}

TEST_F(SingletonTest, AfterAReloadTheNewScenesCopyIsReturned) {
    Boot();
    Engine::Handle<GameController> old = GameController::Instance();
    ASSERT_NE(old, nullptr);
    // The cached copy dies with the old scene, so the next access has to look again.
    rt.LoadSceneNow(1);
    EXPECT_EQ(old, nullptr);
    auto* fresh = GameController::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SingletonTest, AnInactiveServiceIsNotFound) {
    auto* object = Engine::GameObject::Create("Ticker");
    object->AddComponent<Ticker>();
    // The component still exists, but the lookup passes over inactive objects.
    object->SetActive(false);
    EXPECT_EQ(Ticker::Instance(), nullptr);
}

}  // namespace
}  // namespace Zorel::Testing
