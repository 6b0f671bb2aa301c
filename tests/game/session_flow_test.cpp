// A session as a player meets it, with real taps through the input layer on a 390x844 phone at pixel
// ratio 3: the first tap on a cube both starts the level and moves that cube; the title shows on the first
// launch only, a level banner after it; Continue answers from the win panel's first frame and is the only
// tap between two levels, which are less than 4.2 s of game time apart from the last tap of one to the
// first playable frame of the next; the confetti starts with the last cube's slide, the win card says what
// it pays and its coins land on the gold counter; every panel waits as long as its clips play.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <optional>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/Screen.h"
#include "engine/host/InputScriptCommands.h"
#include "engine/input/Input.h"
#include "engine/ui/Animation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/puzzle/PuzzleInput.h"
#include "game/ui/AnimatedElement.h"
#include "game/ui/CoinFlight.h"
#include "game/ui/WinCelebration.h"
#include "tests/game/PlayFixture.h"

namespace Zorel::Testing {
namespace {

class SessionFlowTest : public PlayFixture {
  protected:
    SessionFlowTest() : PlayFixture(ZOREL_CONTENT_DIR) { PuzzleInput::Register(); }
    ~SessionFlowTest() override { PuzzleInput::Unregister(); }

    void BootPhone(int levelTotal = 1) {
        SaveController::SetLevelTotal(levelTotal);
        rt.LoadSceneNow(0);
        Engine::Screen::SetSize(1170, 2532);
        Engine::Screen::SetPixelRatio(3.0f);
        Engine::Input::Install(rt);
        Frames(2);
    }
    bool Active(const std::string& path) { return Object(path)->ActiveInHierarchy(); }
    std::string Label(const std::string& path) {
        return Object(path)->GetComponent<Engine::UI::Text>()->GetText();
    }
    // A tap where the player sees the object, recognised and routed in the next frame.
    void Tap(const std::string& path) {
        auto at = Engine::ScreenPointOfObject(*Object(path));
        ASSERT_TRUE(at) << path << " is not on the screen";
        Engine::Input::PointerDown(0, *at);
        Engine::Input::PointerUp(0, *at);
        Frames(1);
    }
    // A cube of the level in play that can leave now, by path; empty when none is there yet.
    std::string FreeCube() {
        auto* controller = Controller();
        if (!controller || !controller->ActiveLevel().Obj) return {};
        for (auto* cube : controller->ActiveLevel().Obj->GetComponentsInChildren<CubeMove>(false))
            if (!cube->IsComplete && !cube->FirstBlocker() &&
                Engine::ScreenPointOfObject(cube->GetGameObject()))
                return cube->GetGameObject().Path();
        return {};
    }
    // Clears the current level but for its last cube, which it names; the cubes before it are selected
    // directly (a real tap at a cube's centre may land on a neighbour in front of it).
    std::string PlayToLastCube() {
        for (int taps = 0; taps < 1000; ++taps) {
            auto path = FreeCube();
            if (path.empty() || Controller()->Tally().CubesLeft() == 1) return path;
            Cube(path)->Select();
            Seconds(0.1);
        }
        return {};
    }
};

TEST_F(SessionFlowTest, TheFirstTapOnACubeStartsTheLevelAndMovesThatCube) {
    BootPhone();
    ASSERT_FALSE(GameController::IsGamePlaying());
    ASSERT_TRUE(Active("//TapToStart"));
    auto* cube = Cube("Levels/Level 1/Cube 1");
    glm::vec3 from = cube->GetTransform().LocalPosition();
    Tap("Levels/Level 1/Cube 1");
    EXPECT_TRUE(GameController::IsGamePlaying()) << "the tap started the level";
    EXPECT_TRUE(log.Contains("Tap to Start Click"));
    EXPECT_TRUE(cube->IsComplete) << "and the same tap moved the cube";
    EXPECT_EQ(events.Events().size(), 1u) << "one start reported";
    Frames(5);
    EXPECT_GT(glm::distance(cube->GetTransform().LocalPosition(), from), 0.5f);
    EXPECT_FALSE(Active("//TapToStart"));

    // In play the HUD's buttons still take their taps; the arrangement's taps reach the cubes.
    Tap("Levels/Level 1/Cube 2");
    EXPECT_TRUE(Cube("Levels/Level 1/Cube 2")->IsComplete);
}

TEST_F(SessionFlowTest, TheTitleShowsOnTheFirstLaunchAndABannerNamesTheLevelAfterIt) {
    BootPhone();
    EXPECT_TRUE(Active("Canvas/PreGamePanel/TapToStart/Title"));
    EXPECT_TRUE(Active("Canvas/PreGamePanel/TapToStart/Hint"));
    EXPECT_FALSE(Active("Canvas/PreGamePanel/TapToStart/Banner"));
    EXPECT_FALSE(prefs.Entries().contains("IntroSeenbool")) << "nothing stored before a level starts";

    Tap("Levels/Level 1/Cube 1");
    EXPECT_EQ(std::get<std::string>(prefs.Entries().at("IntroSeenbool")), "1");
    Controller()->Restart();
    Frames(3);
    EXPECT_FALSE(Active("Canvas/PreGamePanel/TapToStart/Title")) << "the first launch is over";
    EXPECT_FALSE(Active("Canvas/PreGamePanel/TapToStart/Hint"));
    ASSERT_TRUE(Active("Canvas/PreGamePanel/TapToStart/Banner"));
    EXPECT_EQ(Label("Canvas/PreGamePanel/TapToStart/Banner/BannerLabel"), "Level 01");
    EXPECT_TRUE(Active("Canvas/PreGamePanel/TapToStart/Banner/BannerMarks"))
        << "the place for a level's marks";
}

TEST_F(SessionFlowTest, APlayerWithProgressGetsTheBannerWithoutTheIntro) {
    BootPhone(7);
    EXPECT_FALSE(Active("Canvas/PreGamePanel/TapToStart/Title"));
    ASSERT_TRUE(Active("Canvas/PreGamePanel/TapToStart/Banner"));
    EXPECT_EQ(Label("Canvas/PreGamePanel/TapToStart/Banner/BannerLabel"), "Level 07");
    // The banner leaves with the start, wherever the tap landed.
    Controller()->GameStarted();
    Frames(1);
    EXPECT_FALSE(Active("Canvas/PreGamePanel/TapToStart/Banner"));
}

// The last tap of level 2, Continue on the win panel's first frame, and the first tap that moves a cube of
// level 3: nothing else is tapped, and the game clock runs less than 4.2 s from the one to the other.
TEST_F(SessionFlowTest, ContinueIsTheOnlyTapBetweenLevelsAndTheNextIsPlayableWithinTheTarget) {
    BootPhone(2);
    std::string last = PlayToLastCube();
    ASSERT_FALSE(last.empty());
    auto* celebration = Object("Celebration")->GetComponent<WinCelebration>();
    ASSERT_FALSE(celebration->Celebrated());
    Tap(last);  // the last tap
    int frames = 1;
    EXPECT_TRUE(celebration->Celebrated()) << "the confetti starts as the last cube begins to leave";

    while (!Active("//WinPanel") && frames < 1000) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(Active("//WinPanel"));
    EXPECT_EQ(Label("Canvas/WinPanel/Card/Reward/RewardLabel"), "+10");
    Engine::Handle<GameController> won = Controller();
    Tap("//ContinueButton");  // the panel has been drawn once, still all but transparent
    ++frames;
    std::optional<int> playable;
    while (!playable && frames < 1000) {
        // A tap at a free cube of the next level each frame once the pre-game panel is back for it (the
        // frame between the reload and the panels' reopening moves a cube without starting the level):
        // the first tap that moves it.
        auto cube = won || !Active("//TapToStart") ? std::string() : FreeCube();
        if (!cube.empty()) {
            Tap(cube);
            if (Cube(cube)->IsComplete) playable = frames + 1;
        } else {
            Frames(1);
        }
        ++frames;
    }
    ASSERT_TRUE(playable) << "the next level never answered a tap";
    EXPECT_EQ(Label("//LevelLabel"), "Level 03");
    EXPECT_TRUE(GameController::IsGamePlaying()) << "the tap that moved the cube started the level";
    double seconds = (*playable - 1) * DT;
    std::cout << fmt::format(
        "[ figure ] last tap to the next level's first playable frame: {:.3f} s ({} frames)\n", seconds,
        *playable - 1);
    EXPECT_LT(seconds, 4.2);
}

TEST_F(SessionFlowTest, TheWinsCoinsFlyFromTheCardToTheGoldCounter) {
    BootPhone(2);
    Controller()->GameStarted();
    Controller()->GameEnded(true);
    Seconds(2.02);
    ASSERT_TRUE(Active("//WinPanel"));
    auto& flight = *Object("Canvas/WinPanel/Coins")->GetComponent<CoinFlight>();
    auto centre = [&](const std::string& path) {
        return Engine::UI::RectTransform::ScreenRect(*Object(path))->Center();
    };
    glm::vec2 counter = centre("Canvas/InGamePanel/GoldFrame/Coin");
    glm::vec2 card = centre("Canvas/WinPanel/Card/Reward/RewardCoin");
    float nearest = 1e9f;
    bool sawNearCard = false;
    while (!flight.Landed()) {
        Frames(1);
        auto* first = Object("Canvas/WinPanel/Coins/Coin 1");
        if (!first->ActiveSelf()) continue;
        glm::vec2 at = centre("Canvas/WinPanel/Coins/Coin 1");
        sawNearCard = sawNearCard || glm::distance(at, card) < 30.0f * 3;
        nearest = std::min(nearest, glm::distance(at, counter));
    }
    EXPECT_TRUE(sawNearCard) << "the coins leave from the card";
    EXPECT_LT(nearest, 10.0f * 3) << "and reach the counter";
    for (int k = 1; k <= 5; ++k)
        EXPECT_FALSE(Object(fmt::format("Canvas/WinPanel/Coins/Coin {}", k))->ActiveSelf())
            << "coin " << k << " landed";
    Seconds(0.3);
    EXPECT_EQ(Label("//GoldLabel"), "10") << "the counter has counted the win";
}

// A panel's wait is its clip's length: waiting longer leaves the player looking at a finished panel.
TEST_F(SessionFlowTest, EveryPanelWaitsAsLongAsItsClipsPlay) {
    BootPhone();
    auto* canvas = Object("Canvas");
    int checked = 0;
    for (auto* element : canvas->GetComponentsInChildren<AnimatedElement>(true)) {
        if (!element->animationComponent) continue;
        ASSERT_NE(element->showAnimation, nullptr) << element->Name();
        ASSERT_NE(element->hideAnimation, nullptr) << element->Name();
        EXPECT_FLOAT_EQ(element->showDuration, element->showAnimation->Duration()) << element->Name();
        EXPECT_FLOAT_EQ(element->hideDuration, element->hideAnimation->Duration()) << element->Name();
        ++checked;
    }
    EXPECT_GE(checked, 3) << "the pre-game, in-game and win panels at least";
}

}  // namespace
}  // namespace Zorel::Testing
