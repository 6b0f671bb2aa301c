// The boot scene's services in the shipped content: the interval updater, the offline stamp and the pools
// live on into the game scene, and a cube that begins to leave shows a spark from the pools where it stood.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/particles/ParticleSystem.h"
#include "engine/prefs/Preferences.h"
#include "game/pool/PoolController.h"
#include "game/services/IntervalUpdater.h"
#include "game/services/OfflineTime.h"
#include "tests/game/PlayFixture.h"

namespace Zorel::Testing {
namespace {

class BootServicesTest : public PlayFixture {
  protected:
    BootServicesTest() : PlayFixture(ZOREL_CONTENT_DIR) {}
    void SetUp() override {
        Boot();
        Controller()->GameStarted();
    }
    Pool::Pool& Sparks() {
        auto* pool = Object("//Pool__Spark")->GetComponent<Pool::Pool>();
        EXPECT_NE(pool, nullptr);
        return *pool;
    }
};

TEST_F(BootServicesTest, TheBootScenesServicesRunOnInTheGameScene) {
    EXPECT_NE(IntervalUpdater::Instance(), nullptr);
    EXPECT_NE(OfflineTime::Instance(), nullptr);
    EXPECT_TRUE(Engine::Preferences::HasKey("OfflineTime_TimeStamp"));
    ASSERT_NE(Pool::PoolController::InstanceIfPresent(), nullptr);
    EXPECT_EQ(Sparks().ItemCount(), 6);
    EXPECT_FALSE(log.Contains("[error]"));
}

TEST_F(BootServicesTest, ALeavingCubeShowsASparkWhereItStood) {
    auto* cube = Cube("Levels/Level 1/Cube 1");
    const glm::vec3 start = cube->GetTransform().Position();
    cube->Select();
    auto used = Sparks().UsingItems();
    ASSERT_EQ(used.size(), 1u);
    EXPECT_LT(glm::distance(used[0]->GetTransform().Position(), start), 1e-5f);
    auto* system = used[0]->GetGameObject().GetComponent<Engine::ParticleSystem>();
    EXPECT_TRUE(system->IsEmitting());
    EXPECT_GT(system->ParticleCount(), 0u);

    // The spark ends and goes back to its pool long before the slide does.
    Seconds(1.0);
    EXPECT_TRUE(Sparks().UsingItems().empty());
    EXPECT_FALSE(system->IsEmitting());
    EXPECT_TRUE(cube->GetGameObject().ActiveSelf());

    // A blocked cube's bump is no leave: no spark.
    for (auto& c : Controller()->CubeList)
        if (c->FirstBlocker()) {
            c->Select();
            break;
        }
    EXPECT_TRUE(Sparks().UsingItems().empty());
}

}  // namespace
}  // namespace Zorel::Testing
