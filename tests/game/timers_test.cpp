// Countdown timers: the shared one-second tick, expiry order, owner checks, time scale and reloads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene_io/SceneManager.h"
#include "game/services/TimeController.h"
#include "game/services/TimeExtensionMethods.h"

namespace Zorel {
namespace {

// 0.25 s frames keep the float clock exact: the tick frames are 1, 6, 11, 16, ... (the tick frame itself
// does not count down, so a period is five frames).
constexpr double DT = 0.25;
constexpr const char* OWNER_GONE = "ZOREL : TimeData target is null or destroyed";

class Owner : public Engine::Component {};

// Two empty build scenes, for reloads.
class BlankScenes : public Engine::SceneSource {
  public:
    int SceneCount() const override { return 2; }
    std::string SceneName(int i) const override { return "blank" + std::to_string(i); }
    void Build(int, Engine::Scene&) override {}
};

class TimersTest : public ::testing::Test {
  protected:
    TimersTest() {
        rt.SetSceneSource(&scenes);
        rt.LoadSceneNow(0);
        owner = Engine::GameObject::Create("Owner")->AddComponent<Owner>();
        controller = TimeController::Instance();
        Frame();  // frame 1: the controller's first tick, with no timers yet
    }
    void Frame() {
        rt.Frame(DT);
        ++frame;
    }
    void RunTo(int lastFrame) {
        while (frame < lastFrame) Frame();
    }
    // Frames at which `fired` grew, running up to `lastFrame`.
    std::vector<int> FiringFrames(const int& fired, int lastFrame) {
        std::vector<int> frames;
        int seen = fired;
        while (frame < lastFrame) {
            Frame();
            for (; seen < fired; ++seen) frames.push_back(frame);
        }
        return frames;
    }

    BlankScenes scenes;
    Engine::Runtime rt;
    Engine::LogCapture log;
    Owner* owner = nullptr;
    TimeController* controller = nullptr;
    int frame = 0;
};

// These tests make worlds of their own, one at a time: the singleton cache is process-wide.
TEST(TimerTicks, AOneTimeTimerRunsOnceAtTheCeilingOfItsSecondsInTicks) {
    struct Case {
        float Seconds;
        int Frame;
    };
    // Next ticks after frame 1: 6, 11, 16.
    for (auto c :
         {Case{1.0f, 6}, Case{0.5f, 6}, Case{0.0f, 6}, Case{-3.0f, 6}, Case{2.5f, 16}, Case{2.0f, 11}}) {
        Engine::Runtime local;
        Engine::LogCapture quiet;
        auto* o = Engine::GameObject::Create("Owner")->AddComponent<Owner>();
        TimeController::Instance();
        local.Frame(DT);
        int fired = 0;
        std::vector<int> frames;
        TimeExtensionMethods::ZoCreateTimeData(*o, c.Seconds, [&] { ++fired; });
        for (int f = 2; f <= 30; ++f) {
            int before = fired;
            local.Frame(DT);
            if (fired > before) frames.push_back(f);
        }
        EXPECT_EQ(frames, std::vector<int>{c.Frame}) << c.Seconds << " s";
        EXPECT_TRUE(TimeController::Instance()->TimeDataArray().empty());
    }
}

// Both hosts build the boot scene before their first frame: a timer asked for in its creation step
// belongs to the game as much as one asked for later.
TEST(TimerTicks, ATimerAskedForWhileTheFirstSceneIsCreatedRuns) {
    struct AsksInAwake : Engine::Component {
        int* Fired = nullptr;
        void Awake() override {
            TimeExtensionMethods::ZoCreateTimeData(*this, 1.0f, [this] { ++*Fired; });
        }
    };
    struct BootScene : Engine::SceneSource {
        int* Fired = nullptr;
        int SceneCount() const override { return 1; }
        std::string SceneName(int) const override { return "boot"; }
        void Build(int, Engine::Scene&) override {
            Engine::GameObject::Create("Asker")->AddComponent<AsksInAwake>()->Fired = Fired;
        }
    };
    int fired = 0;
    BootScene scene;
    scene.Fired = &fired;
    Engine::Runtime local;
    Engine::LogCapture quiet;
    local.SetSceneSource(&scene);
    local.LoadSceneNow(0);  // before any frame, as the hosts do
    for (int f = 1; f <= 12; ++f) local.Frame(DT);
    EXPECT_EQ(fired, 1);
}

TEST(TimerTicks, TheTickPeriodIsSetNotAddedSoOvershootIsDropped) {
    // 0.3 s frames: after a tick, 1.0 - 0.3 - 0.3 - 0.3 = 0.1 > 0, then -0.2 <= 0: the next tick is the
    // fifth frame after, with 0.2 s of overshoot that the following period does not make up.
    Engine::Runtime local;
    Engine::LogCapture quiet;
    auto* o = Engine::GameObject::Create("Owner")->AddComponent<Owner>();
    TimeController::Instance();
    local.Frame(0.3);
    std::vector<int> frames;
    auto record = [&] { frames.push_back(static_cast<int>(Engine::Time::FrameCount())); };
    TimeExtensionMethods::ZoCreateTimeData(*o, 3.0f, record, true);
    for (int f = 0; f < 20; ++f) local.Frame(0.3);
    EXPECT_EQ(frames, (std::vector<int>{6, 11, 16}));
}

TEST_F(TimersTest, AnEverySecondTimerRunsAtEachTickWithTheCountLeft) {
    std::vector<float> left;
    int fired = 0;
    auto data = std::make_shared<TimeData>(owner, 3.0f, nullptr, true);
    data->onEnd = [&, record = data.get()] {
        left.push_back(record->leftSeconds);
        ++fired;
    };
    controller->AddTime(data);
    EXPECT_EQ(FiringFrames(fired, 25), (std::vector<int>{6, 11, 16}));
    EXPECT_EQ(left, (std::vector<float>{2.0f, 1.0f, 0.0f}));
    EXPECT_TRUE(controller->TimeDataArray().empty());
    EXPECT_FALSE(log.Contains(OWNER_GONE));
}

TEST_F(TimersTest, AGoneOwnerIsLoggedAndItsTimerDroppedWithoutItsAction) {
    auto* shortLived = Engine::GameObject::Create("ShortLived")->AddComponent<Owner>();
    auto* oneTime = Engine::GameObject::Create("OneTime")->AddComponent<Owner>();
    int everyRuns = 0, onceRuns = 0;
    TimeExtensionMethods::ZoCreateTimeData(
        *shortLived, 5.0f, [&] { ++everyRuns; }, true);
    TimeExtensionMethods::ZoCreateTimeData(*oneTime, 3.0f, [&] { ++onceRuns; });
    RunTo(6);  // first tick: the every-second timer ran once
    ASSERT_EQ(everyRuns, 1);
    Engine::Object::Destroy(&shortLived->GetGameObject());
    Engine::Object::Destroy(&oneTime->GetGameObject());
    Frame();

    RunTo(11);  // second tick: the every-second timer finds its owner gone
    EXPECT_EQ(everyRuns, 1);
    EXPECT_EQ(log.Count(OWNER_GONE), 1u);
    ASSERT_EQ(controller->TimeDataArray().size(), 1u);  // the one-time timer counts on regardless

    RunTo(16);  // third tick: the one-time timer runs out with its owner gone
    EXPECT_EQ(onceRuns, 0);
    EXPECT_EQ(log.Count(OWNER_GONE), 2u);
    EXPECT_TRUE(controller->TimeDataArray().empty());
    auto lines = log.Lines();
    auto line = std::find_if(lines.begin(), lines.end(), [](auto& l) { return l.Text == OWNER_GONE; });
    EXPECT_EQ(line->Level, Engine::LogLevel::Info);
}

TEST_F(TimersTest, ALiveOwnerWithoutAnActionRunsOutQuietly) {
    auto data = controller->CreateTimeData(owner, 1.0f, nullptr);
    EXPECT_EQ(controller->TimeDataArray().back(), data);
    RunTo(6);
    EXPECT_TRUE(controller->TimeDataArray().empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TimersTest, TimersDueAtOneTickRunInOrderAndRemovalSkipsNoSuccessor) {
    std::vector<std::string> order;
    auto add = [&](std::string name, float seconds, bool every = false) {
        TimeExtensionMethods::ZoCreateTimeData(
            *owner, seconds, [&order, name] { order.push_back(name); }, every);
    };
    add("a", 1.0f);
    add("keep", 5.0f);  // stays between removed neighbours
    add("b", 0.5f);
    add("c", 1.0f);
    add("every", 1.0f, true);  // an every-second timer on its last count is removed like a one-time one
    add("d", 1.0f);
    // An action that adds a timer: the count is read afresh, so the new one is counted down this tick.
    TimeExtensionMethods::ZoCreateTimeData(*owner, 1.0f, [&] {
        order.push_back("adder");
        TimeExtensionMethods::ZoCreateTimeData(*owner, 1.0f, [&] { order.push_back("added"); });
    });
    RunTo(6);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "every", "d", "adder", "added"}));
    ASSERT_EQ(controller->TimeDataArray().size(), 1u);
    EXPECT_FLOAT_EQ(controller->TimeDataArray()[0]->leftSeconds, 4.0f);
}

TEST_F(TimersTest, AFailingActionEndsTheTickButLeavesTheListWhole) {
    std::vector<std::string> order;
    TimeExtensionMethods::ZoCreateTimeData(*owner, 1.0f, [&] { order.push_back("a"); });
    TimeExtensionMethods::ZoCreateTimeData(*owner, 1.0f, [&] { throw std::runtime_error("boom"); });
    TimeExtensionMethods::ZoCreateTimeData(*owner, 1.0f, [&] { order.push_back("c"); });
    TimeExtensionMethods::ZoCreateTimeData(*owner, 9.0f, [&] { order.push_back("late"); });
    RunTo(6);
    EXPECT_EQ(order, std::vector<std::string>{"a"});
    EXPECT_TRUE(log.Contains("boom"));
    // The failed timer has had its turn; the rest wait, untouched, for the next tick.
    ASSERT_EQ(controller->TimeDataArray().size(), 2u);
    for (auto& entry : controller->TimeDataArray()) ASSERT_NE(entry, nullptr);
    RunTo(11);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c"}));
    EXPECT_FLOAT_EQ(controller->TimeDataArray()[0]->leftSeconds, 8.0f);
}

TEST_F(TimersTest, AtTimeScaleZeroNoTimerAdvances) {
    int fired = 0;
    TimeExtensionMethods::ZoCreateTimeData(*owner, 1.0f, [&] { ++fired; });
    RunTo(3);
    Engine::Time::SetTimeScale(0.0f);
    RunTo(40);
    EXPECT_EQ(fired, 0);
    EXPECT_FLOAT_EQ(controller->TimeDataArray()[0]->leftSeconds, 1.0f);
    Engine::Time::SetTimeScale(1.0f);
    RunTo(43);  // the 0.5 s left of the period, then the tick
    EXPECT_EQ(fired, 1);
}

TEST_F(TimersTest, TheControllerAndItsTimersSurviveASceneReload) {
    int fired = 0;
    auto* persistentOwner = Engine::GameObject::Create("Keeper")->AddComponent<Owner>();
    Engine::DontDestroyOnLoad(persistentOwner->GetGameObject());
    TimeExtensionMethods::ZoCreateTimeData(*persistentOwner, 2.0f, [&] { ++fired; });
    Engine::SceneManager::LoadScene(1);
    Frame();
    EXPECT_EQ(TimeController::Instance(), controller);
    RunTo(11);
    EXPECT_EQ(fired, 1);
}

TEST(TimerController, MovesToTheRootPersistsAndRemovesADuplicate) {
    Engine::Runtime local;
    auto* parent = Engine::GameObject::Create("Services");
    auto* first = Engine::GameObject::Create("Timers", parent)->AddComponent<TimeController>();
    EXPECT_EQ(first->GetGameObject().Parent(), nullptr);
    EXPECT_EQ(first->GetGameObject().GetScene(), &local.PersistentScene());
    auto* second = Engine::GameObject::Create("More timers")->AddComponent<TimeController>();
    Engine::Handle<TimeController> secondHandle(second);
    local.Frame(DT);
    EXPECT_EQ(secondHandle, nullptr);
    EXPECT_EQ(TimeController::Instance(), first);
}

TEST(TimerController, OutsidePlayModeNoTimerIsMade) {
    Engine::Runtime idle;  // no frame run yet
    auto* o = Engine::GameObject::Create("Owner")->AddComponent<Owner>();
    TimeExtensionMethods::ZoCreateTimeData(*o, 1.0f, [] {});
    EXPECT_EQ(Engine::FindObjectOfType<TimeController>(), nullptr);
}

}  // namespace
}  // namespace Zorel
