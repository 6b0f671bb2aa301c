// Hints, rewards and progress on the game's own content: the hint marks a cube that can leave (never a
// blocked one, and nothing once none is left), the first hints are free and later ones cost gold, the
// button offers itself when the player seems stuck, a win pays its gold once even with a restart in the
// pause, and the HUD shows the cubes left of the level's total.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/puzzle/Hint.h"
#include "game/ui/HintFrame.h"
#include "tests/game/PlayFixture.h"

namespace Zorel::Testing {
namespace {

class HintRewardsTest : public PlayFixture {
  protected:
    HintRewardsTest() : PlayFixture(ZOREL_CONTENT_DIR) {}
    HintFrame& HintButton() { return *Object("//HintButton")->GetComponent<HintFrame>(); }
    std::string Label(const std::string& path) {
        return Object(path)->GetComponent<Engine::UI::Text>()->GetText();
    }
    // Starts the level the saved count picks (level 5, a box of 27 cubes, by default).
    void Play(int level = 5) {
        SaveController::SetLevelTotal(level);
        Boot();
        Controller()->GameStarted();
    }
    // Taps the hinted cube and lets it begin its slide.
    void TapHinted() {
        auto* cube = Controller()->Hints().Cube();
        ASSERT_NE(cube, nullptr);
        cube->Select();
        Frames(1);
    }
};

TEST_F(HintRewardsTest, TheHintMarksACubeThatCanLeaveAndNothingOnceNoneIsLeft) {
    Play();
    SaveController::SetMoney(10'000);
    int total = Controller()->Tally().CubesTotal();
    ASSERT_EQ(total, 27);
    for (int n = 0; n < total; ++n) {
        HintButton().OnClick();
        auto* cube = Controller()->Hints().Cube();
        ASSERT_NE(cube, nullptr) << n;
        EXPECT_TRUE(cube->IsHinted());
        EXPECT_EQ(cube->FirstBlocker(), nullptr) << "a blocked cube is never hinted";
        EXPECT_FALSE(cube->IsComplete);
        // A second click while the mark shows neither moves it nor pays again.
        int money = SaveController::Money(), used = SaveController::HintsUsed();
        HintButton().OnClick();
        EXPECT_EQ(Controller()->Hints().Cube(), cube);
        EXPECT_EQ(SaveController::Money(), money);
        EXPECT_EQ(SaveController::HintsUsed(), used);
        auto& mesh = cube->GetGameObject().Child(0)->GetTransform();
        glm::vec3 scale = mesh.LocalScale();
        Frames(10);
        EXPECT_NE(mesh.LocalPosition(), glm::vec3(0.0f)) << "the mark nudges the mesh along the cube's way";
        TapHinted();
        EXPECT_FALSE(cube->IsHinted()) << "the mark goes when the cube begins to leave";
        EXPECT_EQ(mesh.LocalPosition(), glm::vec3(0.0f));
        EXPECT_EQ(mesh.LocalScale(), scale);
    }
    EXPECT_EQ(Controller()->Tally().CubesLeft(), 0);
    int used = SaveController::HintsUsed();
    EXPECT_FALSE(Controller()->Hints().Mark(Controller()->CubeList));
    HintButton().OnClick();
    EXPECT_EQ(Controller()->Hints().Cube(), nullptr);
    EXPECT_EQ(SaveController::HintsUsed(), used) << "no hint, no charge";
}

TEST_F(HintRewardsTest, TheHintSkipsBlockedAndBumpingCubes) {
    Play();
    auto& cubes = Controller()->CubeList;
    // The first cube in the level's order that can leave; the ones before it wait on others.
    std::size_t first = 0;
    while (cubes[first]->FirstBlocker()) ++first;
    ASSERT_GT(first, 0u) << "the level starts with a blocked cube";
    EXPECT_EQ(Hint::FirstFree(cubes), cubes[first].Get());
    cubes[0]->Select();  // bumps
    EXPECT_EQ(Hint::FirstFree(cubes), cubes[first].Get());
    cubes[first]->Select();  // leaves
    EXPECT_NE(Hint::FirstFree(cubes), cubes[first].Get());
    EXPECT_EQ(Hint::FirstFree({}), nullptr);
}

TEST_F(HintRewardsTest, TheFirstThreeHintsAreFreeThenTheyCostGold) {
    Play();
    EXPECT_EQ(Label("//HintLabel"), "Hint (3 free)");
    for (int n = 0; n < 3; ++n) {
        HintButton().OnClick();
        TapHinted();
    }
    EXPECT_EQ(SaveController::HintsUsed(), 3);
    EXPECT_EQ(SaveController::Money(), 0);
    EXPECT_EQ(Label("//HintLabel"), "Hint (25)");

    SaveController::SetMoney(24);
    HintButton().OnClick();
    EXPECT_EQ(Controller()->Hints().Cube(), nullptr) << "not enough gold: nothing";
    EXPECT_EQ(SaveController::Money(), 24);
    EXPECT_EQ(SaveController::HintsUsed(), 3);

    SaveController::SetMoney(30);
    HintButton().OnClick();
    EXPECT_NE(Controller()->Hints().Cube(), nullptr);
    EXPECT_EQ(SaveController::Money(), 5);
    EXPECT_EQ(std::get<int>(prefs.Entries().at("HintsUsedint")), 4);
    Seconds(1.1);
    EXPECT_EQ(Label("//GoldLabel"), "5") << "the gold frame counts down to the new total";
}

TEST_F(HintRewardsTest, AHintWithoutTheGoldSaysWhyWithASoundAndAShake) {
    SaveController::SetHintsUsed(3);
    SaveController::SetMoney(7);
    Play();
    auto* button = Object("//HintButton")->GetComponent<Engine::UI::RectTransform>();
    float rest = button->AnchoredPosition.x;
    EXPECT_FALSE(HintButton().NoteShown());

    HintButton().OnClick();
    EXPECT_EQ(Controller()->Hints().Cube(), nullptr);
    EXPECT_EQ(SaveController::Money(), 7);
    EXPECT_TRUE(HintButton().NoteShown());
    EXPECT_EQ(Label("//HintNoteLabel"),
              "Not enough gold: a hint costs 25 and you have 7. Your next win pays 10.");
    EXPECT_EQ(Sounds("sounds/alert.wav"), 1u);
    EXPECT_EQ(Plays(Engine::HapticPreset::Warning), 1u);
    float widest = 0.0f;
    for (int i = 0; i < 32; ++i) {
        Frames(1);
        widest = std::max(widest, std::abs(button->AnchoredPosition.x - rest));
    }
    EXPECT_GT(widest, 2.0f) << "the button shook";
    EXPECT_EQ(button->AnchoredPosition.x, rest) << "and came to rest where it was";

    HintButton().OnClick();  // again, during the note: shaken about the same place
    Seconds(0.5);
    EXPECT_EQ(button->AnchoredPosition.x, rest);
    Seconds(3.0);
    EXPECT_FALSE(HintButton().NoteShown()) << "the note goes after a few seconds";
    EXPECT_EQ(HintButton().NoteText(25, 0, 10),
              "Not enough gold: a hint costs 25 and you have 0. Your next win pays 10.");
}

TEST_F(HintRewardsTest, EditedCountsAtTheEndsOfTheRangeStayThere) {
    Play();
    // The count stays at the top, and the hint is paid from gold that stays at the bottom.
    SaveController::SetHintsUsed(std::numeric_limits<int>::max());
    SaveController::SetMoney(std::numeric_limits<int>::max());
    HintButton().OnClick();
    ASSERT_NE(Controller()->Hints().Cube(), nullptr);
    EXPECT_EQ(SaveController::HintsUsed(), std::numeric_limits<int>::max());
    EXPECT_EQ(SaveController::Money(), std::numeric_limits<int>::max() - 25);
    TapHinted();
    // A count at the bottom leaves that many free hints, shown without wrapping round.
    SaveController::SetHintsUsed(std::numeric_limits<int>::min());
    HintButton().ReAssign();
    EXPECT_EQ(Label("//HintLabel"), "Hint (2147483651 free)");
    HintButton().OnClick();
    EXPECT_EQ(SaveController::HintsUsed(), std::numeric_limits<int>::min() + 1);
    EXPECT_EQ(SaveController::Money(), std::numeric_limits<int>::max() - 25) << "a free hint";
}

TEST_F(HintRewardsTest, TheButtonPulsesAfterBumpsInARowOrIdleSecondsUntilACubeLeaves) {
    Play();
    auto& cubes = Controller()->CubeList;
    auto* blocked = cubes[0].Get();
    ASSERT_NE(blocked->FirstBlocker(), nullptr);
    for (int n = 0; n < 2; ++n) {
        blocked->Select();
        Seconds(0.6);
    }
    EXPECT_FALSE(HintButton().IsOffering()) << "two bumps are not yet a sign";
    blocked->Select();
    Frames(1);
    EXPECT_TRUE(HintButton().IsOffering());
    Hint::FirstFree(cubes)->Select();
    Frames(1);
    EXPECT_FALSE(HintButton().IsOffering()) << "a cube left: the player is moving again";

    Seconds(11.9);
    EXPECT_FALSE(HintButton().IsOffering());
    Seconds(0.2);
    EXPECT_TRUE(HintButton().IsOffering()) << "twelve idle seconds";
    auto scale = Object("//HintButton")->GetTransform().LocalScale().x;
    Seconds(0.3);
    EXPECT_NE(Object("//HintButton")->GetTransform().LocalScale().x, scale) << "the offer is a pulse";
    HintButton().OnClick();
    Frames(1);
    EXPECT_FALSE(HintButton().IsOffering()) << "taken";
    EXPECT_EQ(Object("//HintButton")->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(HintRewardsTest, AWinPaysItsGoldOnceEvenWithARestartDuringThePause) {
    Play(2);
    SaveController::SetMoney(7);
    while (auto* cube = Hint::FirstFree(Controller()->CubeList)) {
        cube->Select();
        Frames(1);
    }
    Seconds(1.6);  // the last slide ends: the level is won and the pause begins
    ASSERT_FALSE(GameController::IsGamePlaying());
    EXPECT_EQ(SaveController::Money(), 7) << "paid when the win is saved, after the pause";
    Seconds(1.0);
    Controller()->Restart();
    Seconds(3.0);
    EXPECT_EQ(SaveController::Money(), 17);
    EXPECT_EQ(SaveController::LevelTotal(), 3);
    Seconds(3.0);
    EXPECT_EQ(SaveController::Money(), 17) << "the restarted level pays only when it is won itself";
    EXPECT_EQ(Label("//GoldLabel"), "17");
}

TEST_F(HintRewardsTest, TheHudShowsTheCubesLeftOfTheLevelsTotal) {
    Play(1);  // the tutorial, whose third cube joins late: it counts from the start
    Frames(1);
    EXPECT_EQ(Label("//ProgressLabel"), "3 / 3");
    Hint::FirstFree(Controller()->CubeList)->Select();
    Frames(1);
    EXPECT_EQ(Label("//ProgressLabel"), "2 / 3");
    Controller()->Restart();
    Seconds(0.5);
    EXPECT_EQ(Label("//ProgressLabel"), "3 / 3") << "the reloaded level starts afresh";
}

}  // namespace
}  // namespace Zorel::Testing
