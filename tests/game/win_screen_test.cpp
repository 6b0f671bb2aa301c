// The win as the player sees it: confetti from the moment the last cube has left, within the controller's
// unchanged two-second wait, then the win panel naming the level just completed.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "tests/game/PlayFixture.h"

namespace Zorel::Testing {
namespace {

class WinScreenTest : public PlayFixture {
  protected:
    WinScreenTest() : PlayFixture(ZOREL_CONTENT_DIR) {}
};

TEST_F(WinScreenTest, ConfettiFillsTheWaitAndThePanelNamesTheLevel) {
    SaveController::SetLevelTotal(4);
    Boot();
    Controller()->GameStarted();
    Frames(1);
    EXPECT_FALSE(Object("Celebration/Confetti")->ActiveSelf()) << "nothing to celebrate yet";
    // Free cubes first, one at a time, until the level is clear.
    for (int guard = 0; guard < 10000 && !Controller()->CubeList.empty(); ++guard) {
        for (auto& cube : Controller()->CubeList)
            if (cube && !cube->IsComplete && !cube->FirstBlocker()) {
                cube->Select();
                break;
            }
        Frames(1);
    }
    ASSERT_TRUE(Controller()->CubeList.empty());
    Frames(1);
    EXPECT_TRUE(Object("Celebration/Confetti")->ActiveSelf());
    EXPECT_FALSE(Object("//WinPanel")->ActiveInHierarchy()) << "the panel still waits";
    Seconds(2.1);
    ASSERT_TRUE(Object("//WinPanel")->ActiveInHierarchy());
    EXPECT_EQ(Object("Canvas/WinPanel/Card/LevelName")->GetComponent<Engine::UI::Text>()->GetText(),
              "Level 04");
}

}  // namespace
}  // namespace Zorel::Testing
