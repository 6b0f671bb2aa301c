// A level file that cannot be read, found when the level is first played: the play screen says so with
// a skip button; the skip moves the saved level count on, reports nothing to the publisher, pays
// nothing, and the next level is played.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/puzzle/LevelBuilder.h"
#include "tests/game/PlayFixture.h"

namespace Zorel::Testing {
namespace {

namespace fs = std::filesystem;

// The shipped content with the level a fresh start plays cut short.
fs::path ContentWithAnUnreadableLevel() {
    fs::path dir =
        fs::temp_directory_path() / ("zorel_unreadable_level_" + std::to_string(::getpid()) + "_" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::copy(ZOREL_CONTENT_DIR, dir, fs::copy_options::recursive);
    std::ofstream(dir / "levels" / "001-three-in-a-row.json", std::ios::trunc)
        << R"({"name": "cut", "cubes": [{"id")";
    return dir;
}

class UnreadableLevelTest : public PlayFixture {
  protected:
    UnreadableLevelTest() : PlayFixture(ContentWithAnUnreadableLevel()) {}
    ~UnreadableLevelTest() override { fs::remove_all(Engine::Resources::ContentRoot()); }
    bool PanelShown() { return Object("Canvas/UnreadableLevel/Panel")->ActiveInHierarchy(); }
};

TEST_F(UnreadableLevelTest, TheSkipButtonMovesOnWithoutAWin) {
    Boot();
    int total = SaveController::LevelTotal();
    int money = SaveController::Money();
    auto* level = Controller()->ActiveLevel().Obj.Get();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->Children().empty()) << "nothing is made of a file that cannot be read";
    EXPECT_TRUE(log.Contains("001-three-in-a-row.json: 1:"));
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(
        Object("Canvas/UnreadableLevel/Panel/Card/Message")->GetComponent<Engine::UI::Text>()->GetText(),
        "This level could not be loaded");

    auto* skip = Object("Canvas/UnreadableLevel/Panel/Card/SkipButton")->GetComponent<Engine::UI::Button>();
    ASSERT_TRUE(skip->Press());
    skip->Press();  // a second tap before the load is not a second skip
    Frames(10);
    EXPECT_EQ(SaveController::LevelTotal(), total + 1);
    EXPECT_EQ(SaveController::Money(), money);
    EXPECT_TRUE(events.Events().empty()) << "no win, no start reported";
    EXPECT_FALSE(PanelShown());
    auto* next = Controller()->ActiveLevel().Obj.Get();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->Children().empty()) << "the next level is played";

    // The next start plays on from there.
    rt.LoadSceneNow(0);
    Frames(2);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(Controller()->ActiveLevel().Obj->Children().empty());
}

}  // namespace
}  // namespace Zorel::Testing
