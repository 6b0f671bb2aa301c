// The tip on the faces' markers: shown in play on the two levels after the tutorial, never before the
// start tap and never on other levels.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "tests/game/PlayFixture.h"

namespace Zorel::Testing {
namespace {

class LevelTipTest : public PlayFixture {
  protected:
    LevelTipTest() : PlayFixture(ZOREL_CONTENT_DIR) {}
    bool Shown() {
        return Object("Canvas/InGamePanel/MarkerTip")->GetComponent<Engine::UI::Text>()->IsActiveAndEnabled();
    }
};

TEST_F(LevelTipTest, ShownInPlayOnTheLevelsAfterTheTutorial) {
    for (int level : {1, 2, 3, 4}) {
        SaveController::SetLevelTotal(level);
        rt.LoadSceneNow(0);
        Frames(2);
        EXPECT_FALSE(Shown()) << "level " << level << " before the start";
        Controller()->GameStarted();
        Frames(1);
        EXPECT_EQ(Shown(), level == 2 || level == 3) << "level " << level << " in play";
    }
}

}  // namespace
}  // namespace Zorel::Testing
