// Two games one after the other in one process: the second starts as a new launch would, with nothing
// reset by hand in between (the game's singletons, flags, time limits, event hubs and backends all
// belong to the world that set them).
#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "game/feedback/ZorelHaptic.h"
#include "game/ui/CanvasEventController.h"
#include "tests/game/PlayFixture.h"

namespace Zorel::Testing {
namespace {

// One game outside the test framework's own fixture, so a test can run two in a row.
struct OneGame : PlayFixture {
    OneGame() : PlayFixture(ZOREL_CONTENT_DIR) {}
    void TestBody() override {}
    using PlayFixture::Boot;
    using PlayFixture::Controller;
    using PlayFixture::events;
    using PlayFixture::Frames;
    using PlayFixture::prefs;
};

TEST(FreshWorld, TheSecondGameStartsAsANewLaunchWould) {
    {
        OneGame first;
        first.Boot();
        first.Controller()->GameStarted();
        first.Frames(4);
        ZorelHaptic::Vibrate(HapticType::Success, true);
        CanvasEventController::onGoldChanged->Subscribe([](int) {});
        ASSERT_TRUE(GameController::IsGamePlaying());
        ASSERT_GT(ZorelHaptic::LastExecutedTime(), 0.0f);
        ASSERT_FALSE(first.events.Events().empty());
        ASSERT_FALSE(Engine::Haptics::Recording().Plays().empty());
    }
    OneGame second;
    EXPECT_FALSE(GameController::IsGamePlaying());
    EXPECT_EQ(ZorelHaptic::LastExecutedTime(), 0.0f);
    EXPECT_TRUE(CanvasEventController::onGoldChanged->Empty());
    EXPECT_TRUE(Engine::Haptics::Recording().Plays().empty());
    EXPECT_TRUE(Engine::Audio::Recording().Plays().empty());
    EXPECT_TRUE(second.events.Events().empty());
    EXPECT_TRUE(second.prefs.Entries().empty());
    second.Boot();
    auto* controller = GameController::Instance();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller, Engine::FindObjectOfType<GameController>());
}

}  // namespace
}  // namespace Zorel::Testing
