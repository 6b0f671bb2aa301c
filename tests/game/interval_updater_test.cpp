// Interval updater: one event per second of scaled game time, renewed on creation, ended by destruction
// or a failing listener, and kept (not doubled) across scene loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene_io/SceneManager.h"
#include "game/services/IntervalUpdater.h"

namespace Zorel {
namespace {

constexpr double DT = 0.25;  // a 1000 ms wait is exactly four frames

// Scene 0 holds the updater; scene 1 holds a second one.
class UpdaterScenes : public Engine::SceneSource {
  public:
    int SceneCount() const override { return 2; }
    std::string SceneName(int i) const override { return "scene" + std::to_string(i); }
    void Build(int i, Engine::Scene& scene) override {
        auto* parent = scene.CreateRoot(i == 0 ? "Services" : "Again");
        Engine::GameObject::Create("Interval", parent)->AddComponent<IntervalUpdater>();
    }
};

class IntervalUpdaterTest : public ::testing::Test {
  protected:
    IntervalUpdaterTest() {
        rt.SetSceneSource(&scenes);
        IntervalUpdater::OnIntervalElapsed->Subscribe([this] { early.push_back(frame); });
        rt.LoadSceneNow(0);
        IntervalUpdater::OnIntervalElapsed->Subscribe([this] { raised.push_back(frame); });
    }
    void RunTo(int last) {
        while (frame < last) {
            ++frame;
            rt.Frame(DT);
        }
    }

    UpdaterScenes scenes;
    Engine::Runtime rt;
    Engine::LogCapture log;
    std::vector<int> early, raised;
    int frame = 0;
};

TEST_F(IntervalUpdaterTest, RaisesOncePerIntervalToListenersThatCameAfterIt) {
    RunTo(13);
    EXPECT_EQ(raised, (std::vector<int>{4, 8, 12}));
    EXPECT_TRUE(early.empty());  // dropped when the instance renewed the event
    auto* updater = IntervalUpdater::Instance();
    ASSERT_NE(updater, nullptr);
    EXPECT_EQ(updater->GetGameObject().Parent(), nullptr);
}

TEST_F(IntervalUpdaterTest, TheWaitIsInScaledTime) {
    RunTo(2);
    Engine::Time::SetTimeScale(0.0f);
    RunTo(50);
    EXPECT_TRUE(raised.empty());
    Engine::Time::SetTimeScale(0.5f);
    RunTo(56);  // 0.5 s were left; at half speed that is four more frames
    EXPECT_EQ(raised, std::vector<int>{54});
}

TEST_F(IntervalUpdaterTest, ADestroyedUpdaterRaisesNoMore) {
    RunTo(6);
    Engine::Object::Destroy(&IntervalUpdater::Instance()->GetGameObject());
    RunTo(30);
    EXPECT_EQ(raised, std::vector<int>{4});
    EXPECT_FALSE(log.Contains("failed"));  // the routine ends quietly
}

TEST_F(IntervalUpdaterTest, AFailingListenerEndsTheRoutineForGood) {
    IntervalUpdater::OnIntervalElapsed->Subscribe([] { throw std::runtime_error("listener broke"); });
    RunTo(20);
    EXPECT_EQ(raised, std::vector<int>{4});
    EXPECT_TRUE(log.Contains("listener broke"));
}

TEST_F(IntervalUpdaterTest, ASceneLoadKeepsTheUpdaterAndASecondOneStaysIdle) {
    RunTo(5);
    auto* first = IntervalUpdater::Instance();
    Engine::SceneManager::LoadScene(1);
    RunTo(17);
    EXPECT_EQ(IntervalUpdater::Instance(), first);
    // The listeners survived (no renewal) and the rate did not double.
    EXPECT_EQ(raised, (std::vector<int>{4, 8, 12, 16}));
    // The idle copy is left in the new scene, under its parent.
    auto* idle = Engine::FindGameObject("Again/Interval");
    ASSERT_NE(idle, nullptr);
    EXPECT_NE(idle->GetComponent<IntervalUpdater>(), first);
}

}  // namespace
}  // namespace Zorel
