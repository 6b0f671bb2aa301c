// Offline time: the stamp at the start, every 30 s of scaled game time, on focus loss and on quit; the
// previous run's stamp cached once per launch as the reference of the time away; a second service that
// stays idle. The wall clock is a fake one that moves with the frames.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/InvariantCulture.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene_io/SceneManager.h"
#include "game/services/OfflineTime.h"
#include "tests/game/SaveTestStore.h"

namespace Zorel {
namespace {

using namespace std::chrono_literals;
using Engine::InvariantCulture;
using Engine::LocalDateTime;

constexpr double DT = 0.25;
constexpr const char* KEY = "OfflineTime_TimeStamp";

// Scene 0 holds the service; scene 1 holds a second one.
class OfflineScenes : public Engine::SceneSource {
  public:
    int SceneCount() const override { return 2; }
    std::string SceneName(int i) const override { return "scene" + std::to_string(i); }
    void Build(int i, Engine::Scene& scene) override {
        auto* parent = scene.CreateRoot(i == 0 ? "Services" : "Again");
        Engine::GameObject::Create("Offline", parent)->AddComponent<OfflineTime>();
    }
};

// One launch of the game; the previous launch, if any, left only its preferences behind.
class OfflineTimeTest : public ::testing::Test {
  protected:
    // The first frame comes 0.25 s after the launch; stamps drop the fraction of a second.
    const LocalDateTime launch = InvariantCulture::ParseDateTime("03/14/2026 10:00:00");

    OfflineTimeTest() {
        InvariantCulture::SetClock([this] { return now; });
        rt.SetSceneSource(&scenes);
    }

    void Launch() {
        rt.LoadSceneNow(0);
        Frames(1);
    }
    // Frames of DT real seconds; the wall clock moves with them whatever the time scale.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            now += std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::duration<double>(DT));
            rt.Frame(DT);
        }
    }
    void Seconds(double s) { Frames(static_cast<int>(s / DT + 0.5)); }
    static std::string Stored() { return Engine::Preferences::GetString(KEY); }
    static std::string Text(LocalDateTime t) { return InvariantCulture::FormatDateTime(t); }
    static std::chrono::duration<double> Away() { return OfflineTime::GetTimeAway(); }

    Engine::Runtime rt;
    Testing::SaveTestStore prefs;
    OfflineScenes scenes;
    LocalDateTime now = launch;
};

TEST_F(OfflineTimeTest, AFirstRunMeasuresFromItsOwnStart) {
    Launch();
    // Nothing was stored: the reference is the start, to the whole second.
    EXPECT_LT(Away(), 1s);
    EXPECT_GT(Away(), 0s);
    EXPECT_EQ(Stored(), "03/14/2026 10:00:00");
    Seconds(90);
    EXPECT_NEAR(Away().count(), 90.25, 1e-6);
}

TEST_F(OfflineTimeTest, StampsEveryThirtySecondsOfScaledTime) {
    Launch();
    const auto first = Stored();
    Seconds(29.75);
    EXPECT_EQ(Stored(), first);
    Seconds(0.5);
    EXPECT_EQ(Stored(), Text(launch + 30s));

    // At half speed the next stamp takes 60 s of wall clock.
    Engine::Time::SetTimeScale(0.5f);
    Seconds(50);
    EXPECT_EQ(Stored(), Text(launch + 30s));
    Seconds(10.5);
    EXPECT_EQ(Stored(), Text(launch + 90s));

    // Stopped time stops the stamps; a focus loss and the quit still write.
    Engine::Time::SetTimeScale(0.0f);
    Seconds(300);
    EXPECT_EQ(Stored(), Text(launch + 90s));
    rt.SetFocus(false);
    EXPECT_EQ(Stored(), Text(now));
    Seconds(10);
    rt.SetFocus(true);
    EXPECT_EQ(Stored(), Text(now - 10s));  // gaining focus writes nothing
    rt.RunQuitStep();
    EXPECT_EQ(Stored(), Text(now));
}

TEST_F(OfflineTimeTest, TheReferenceIsThePreviousRunsLastStampForTheWholeRun) {
    Engine::Preferences::SetString(KEY, Text(launch - 2h));  // left by a focus loss two hours ago
    Launch();
    EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(Away()), 2h);
    EXPECT_NE(Stored(), Text(launch - 2h));  // the new run stamped over it at once

    rt.SetFocus(false);
    Seconds(60);
    rt.SetFocus(true);
    Seconds(40);
    // The focus loss rewrote the stored stamp but not the cached reference: the result kept growing.
    EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(Away()), 2h + 100s);
}

TEST_F(OfflineTimeTest, AClockSetBackGivesANegativeTimeAway) {
    Engine::Preferences::SetString(KEY, Text(launch + 1h));
    Launch();
    EXPECT_LT(Away(), -59min);
}

TEST_F(OfflineTimeTest, AStampThatDoesNotReadIsTheCallersError) {
    Engine::Preferences::SetString(KEY, "14.03.2026 10:00:00");
    Launch();
    EXPECT_THROW(OfflineTime::GetTimeAway(), Engine::FormatError);
    EXPECT_EQ(Stored(), Text(launch));  // the run's own stamps go on
}

TEST_F(OfflineTimeTest, WithoutTheServiceTheStoredStampIsCachedOnDemand) {
    Engine::Preferences::SetString(KEY, Text(launch - 5min));
    EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(Away()), 5min);
    Engine::Preferences::SetString(KEY, Text(launch - 1h));
    EXPECT_LT(Away(), 6min);  // cached once
}

TEST_F(OfflineTimeTest, ASecondServiceInALaterSceneStaysIdle) {
    Engine::Preferences::SetString(KEY, Text(launch - 2h));
    Launch();
    auto* first = OfflineTime::Instance();
    Seconds(10);
    Engine::SceneManager::LoadScene(1);
    Seconds(10);
    EXPECT_EQ(OfflineTime::Instance(), first);
    // No second routine stamped on its first frame, and the cache was not reset.
    EXPECT_EQ(Stored(), Text(launch));
    EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(Away()), 2h + 20s);
    Seconds(10.25);
    EXPECT_EQ(Stored(), Text(launch + 30s));

    // The idle one still writes on focus loss, as the instance does.
    Engine::Object::Destroy(&first->GetGameObject());
    Frames(1);
    rt.SetFocus(false);
    EXPECT_EQ(Stored(), Text(now));
}

TEST_F(OfflineTimeTest, DestructionEndsTheStamps) {
    Launch();
    Engine::Object::Destroy(&OfflineTime::Instance()->GetGameObject());
    Seconds(60);
    EXPECT_EQ(Stored(), Text(launch));
}

}  // namespace
}  // namespace Zorel
