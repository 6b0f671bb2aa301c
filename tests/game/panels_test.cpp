// The game's panels and HUD frames on its own canvas: the continue flow of the win panel, the start
// button, the gold count, the haptics toggle, the level label, the example popup and the parent fitter.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/CanvasEventController.h"
#include "game/ui/ExamplePopup.h"
#include "game/ui/LevelFrame.h"
#include "game/ui/ParentFitter.h"
#include "game/ui/UIController.h"
#include "game/ui/WinPanel.h"
#include "tests/game/PlayFixture.h"

namespace Zorel::Testing {
namespace {

// Boots the game from its real content before each test and reaches its objects by path, so the
// tests depend on the names and nesting in that content.
class PanelsTest : public PlayFixture {
  protected:
    PanelsTest() : PlayFixture(ZOREL_CONTENT_DIR) {}
    void SetUp() override { Boot(); }
    bool Active(const std::string& path) { return Object(path)->ActiveInHierarchy(); }
    // The button has to accept the press, or the test fails. A failed ASSERT leaves only this
    // helper, so the calling test still runs on to its next line.
    void Press(const std::string& path) {
        ASSERT_TRUE(Object(path)->GetComponent<Engine::UI::Button>()->Press());
    }
    std::string Label(const std::string& path) {
        return Object(path)->GetComponent<Engine::UI::Text>()->GetText();
    }
    WinPanel& Win() { return *Object("//WinPanel")->GetComponent<WinPanel>(); }
    // Wins the level on screen: the start tap, then the win opened by the game controller.
    void WinLevel() {
        Press("//TapToStart");
        Controller()->GameEnded(true);
        // The panel does not have to be up at once after the win; it must be showing by the end of
        // this wait.
        Seconds(2.05);
        ASSERT_TRUE(Active("//WinPanel"));
    }
};

TEST_F(PanelsTest, TheStartButtonStartsTheLevelAndGoesUntilThePanelShowsAgain) {
    EXPECT_TRUE(Active("//TapToStart"));
    Press("//TapToStart");
    EXPECT_TRUE(GameController::IsGamePlaying());
    EXPECT_TRUE(log.Contains("Tap to Start Click"));
    EXPECT_FALSE(Active("//TapToStart"));
    EXPECT_TRUE(Active("//PreGamePanel")) << "the panel itself stays";
    // Opening the panel again, though it never closed, is what brings the button back for the next
    // level.
    UIController::Instance()->Open("PreGame");
    EXPECT_TRUE(Active("//TapToStart"));
}

TEST_F(PanelsTest, ContinueWorksOncePerShowingFromThePanelsFirstFrame) {
    WinLevel();
    auto reloads = log.Count("New Level");
    // The handle compares equal to null once its controller is destroyed, which makes it the
    // witness that the scene was really reloaded, and when.
    Engine::Handle<GameController> before = Controller();
    Press("//ContinueButton");  // the show still runs: taken all the same
    Press("//ContinueButton");  // the same frame: one flow
    Seconds(0.25);
    EXPECT_TRUE(Active("//WinPanel")) << "hiding for its clip's 0.3 s";
    EXPECT_NE(before, nullptr);
    // Now 0.35 s after the press, past the 0.3 s hide; the two frames after it let the reload take
    // place.
    Seconds(0.1);
    Frames(2);
    EXPECT_EQ(before, nullptr) << "reloaded after the hide";
    EXPECT_EQ(log.Count("New Level"), reloads + 1) << "one reload, one re-binding";
    EXPECT_FALSE(Active("//WinPanel"));
    EXPECT_TRUE(Active("//TapToStart"));
    EXPECT_TRUE(Active("//InGamePanel"));
    EXPECT_EQ(Label("//LevelLabel"), "Level 02");

    WinLevel();  // a second showing in the same run
    // This time the press comes well after the panel has opened, where the first came while it was
    // still showing, so both moments are covered. The flow must also have been armed again by the
    // new showing.
    Seconds(1.1);
    Press("//ContinueButton");
    Seconds(0.4);
    Frames(2);
    EXPECT_EQ(Label("//LevelLabel"), "Level 03");
}

TEST_F(PanelsTest, TheGoldLabelCountsToEachNewTotal) {
    auto gold = [&] { return std::stoi(Label("//GoldLabel")); };
    GameController::AddGold(100);
    // Longer than a count lasts, so the next one starts from a settled 100.
    Seconds(1.1);
    ASSERT_EQ(gold(), 100);

    GameController::AddGold(100);
    std::set<int> shown;
    // Samples the label once a frame, as a set, so that repeated values count once. A label that
    // jumped straight to 200 would leave one or two entries, and one that restarted from zero
    // would break the lower bound of 100.
    for (int i = 0; i < 64; ++i) {
        Frames(1);
        shown.insert(gold());
    }
    Frames(2);
    EXPECT_EQ(gold(), 200);
    EXPECT_GT(shown.size(), 30u) << "climbs through values between";
    EXPECT_GE(*shown.begin(), 100);

    GameController::AddGold(-150);  // counts down the same way
    Seconds(0.5);
    EXPECT_GT(gold(), 50);
    EXPECT_LT(gold(), 200);
    // The new change also starts the time afresh. After 0.9 s the count is still under way,
    // although 1.4 s have passed since the first change; at 1.1 s it has arrived.
    GameController::AddGold(50);  // takes over from the value on display: 100 in all
    Seconds(0.9);
    EXPECT_NE(gold(), 100);
    Seconds(0.2);
    EXPECT_EQ(gold(), 100);
}

TEST_F(PanelsTest, TheGoldCountRoundsHalvesToEven) {
    SaveController::SetMoney(0);
    // Adding gold takes the first step at once, so the label can be read with no further frame.
    // Half of 5 is 2.5 and shows 2; half of 7 is 3.5 and shows 4. Rounding halves up would give 3
    // for the first, cutting them off would give 3 for the second.
    rt.Frame(0.5);  // the count's first step uses this frame's time: half-way at once
    GameController::AddGold(5);
    EXPECT_EQ(Label("//GoldLabel"), "2") << "2.5";
    SaveController::SetMoney(0);
    // Brings the display back to the saved zero. Without it the second count would start from 2.5,
    // and its half-way value would be 4.75 instead of 3.5.
    UIController::Instance()->ReAssign();
    GameController::AddGold(7);
    EXPECT_EQ(Label("//GoldLabel"), "4") << "3.5";
}

TEST_F(PanelsTest, TheGoldCountReachesTheEndsOfTheRange) {
    for (std::int32_t total :
         {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()}) {
        SaveController::SetMoney(0);
        UIController::Instance()->ReAssign();
        SaveController::SetMoney(total);
        // The event is raised by hand because the total was set directly, not added. The largest
        // int32, 2147483647, has no exact float; the nearest is 2147483648, one past the range,
        // yet the label must end on the exact total.
        CanvasEventController::onGoldChanged->Invoke(total);  // as a win's gold would: the float is +-2^31
        Seconds(1.2);
        EXPECT_EQ(Label("//GoldLabel"), std::to_string(total));
    }
}

TEST_F(PanelsTest, TheHapticsToggleFlipsTheSettingAndItsImages) {
    auto* on = Object("Canvas/InGamePanel/HapticFrame/HapticToggle/On")->GetComponent<Engine::UI::Image>();
    auto* off = Object("Canvas/InGamePanel/HapticFrame/HapticToggle/Off")->GetComponent<Engine::UI::Image>();
    EXPECT_TRUE(on->Enabled());
    EXPECT_FALSE(off->Enabled());
    Press("//HapticToggle");
    EXPECT_FALSE(SaveController::Haptic());
    // The setting is stored as text, "0" for off, under this exact key; std::get throws if the
    // entry holds another type.
    EXPECT_EQ(std::get<std::string>(prefs.Entries().at("SettingsHapticbool")), "0");
    EXPECT_FALSE(on->Enabled());
    EXPECT_TRUE(off->Enabled());
    EXPECT_TRUE(Object("Canvas/InGamePanel/HapticFrame/HapticToggle/On")->ActiveSelf())
        << "the images' objects stay active";
    Press("//HapticToggle");
    EXPECT_TRUE(SaveController::Haptic());
    EXPECT_TRUE(on->Enabled());
}

TEST_F(PanelsTest, TheSoundToggleReachesThisLoadsController) {
    Press("//SoundToggle");
    EXPECT_FALSE(SaveController::Vfx());
    EXPECT_TRUE(Active("//SoundOff"));
    // The reload replaces the controller while the saved setting stays off. The next press has to
    // turn it on again, which fails if the toggle still acts on the controller of the earlier
    // load.
    Controller()->Restart();
    Frames(3);
    Press("//SoundToggle");
    EXPECT_TRUE(SaveController::Vfx());
    EXPECT_TRUE(Active("//SoundOn"));
    EXPECT_FALSE(Active("//SoundOff"));
}

// Two digits are a minimum, not a fixed width: 7 is padded to 07, while 123 keeps all three
// digits.
TEST_F(PanelsTest, TheLevelLabelHasAtLeastTwoDigits) {
    for (auto [count, label] :
         {std::pair{1, "Level 01"}, {7, "Level 07"}, {9, "Level 09"}, {10, "Level 10"}, {123, "Level 123"}})
        EXPECT_EQ(LevelFrame::Label(count), label);
    EXPECT_EQ(Label("//LevelLabel"), "Level 01");
}

TEST_F(PanelsTest, TheExamplePopupShowsANewScoreEachTime) {
    std::set<int> scores;
    for (int i = 0; i < 40; ++i) {
        UIController::Instance()->Open("Popup");
        int score = std::stoi(Label("Canvas/ExamplePopup/Score"));
        EXPECT_GE(score, 0);
        EXPECT_LT(score, 1000);
        scores.insert(score);
    }
    // Scores may repeat, so the test does not ask for 40 different ones. With even draws from 1000
    // values, the 780 pairs among 40 scores give less than one repeat on average, which leaves 30
    // far out of reach of chance.
    EXPECT_GT(scores.size(), 30u);
    Seconds(1.1);
    Press("Canvas/ExamplePopup/CloseButton");
    EXPECT_TRUE(log.Contains("Popup Hide Called"));
}

TEST_F(PanelsTest, TheFinishEmojiShowsOneOfItsFaces) {
    WinLevel();
    Frames(1);
    int shown = 0;
    for (const char* face : {"Smile", "Star", "Heart", "Sun"})
        shown += Object(std::string("Canvas/WinPanel/Card/Emoji/") + face)->ActiveSelf();
    EXPECT_EQ(shown, 1);
}

TEST_F(PanelsTest, TheParentFitterStretchesToItsParent) {
    auto* parent = Engine::GameObject::Create("Parent", Object("Canvas"));
    auto* parentRect = parent->AddComponent<Engine::UI::RectTransform>();
    parentRect->SizeDelta = {200, 100};
    auto* child = Engine::GameObject::Create("Child", parent);
    auto* rect = child->AddComponent<Engine::UI::RectTransform>();
    rect->SizeDelta = {100, 100};
    auto* fitter = child->AddComponent<Smiles::ParentFitter>();
    fitter->Fit();
    // The scale is the parent's size over the child's on each axis: 200 / 100 = 2 across and 100 /
    // 100 = 1 down, with z at 1.
    EXPECT_EQ(child->GetTransform().LocalScale(), glm::vec3(2, 1, 1));
    rect->SizeDelta = {0, 100};
    // A scale that fitting would not give here, since the height alone would call for 1. If the
    // frame's own fitting wrote anything despite the zero width, it would show.
    child->GetTransform().SetLocalScale(glm::vec3(3));
    Frames(1);
    EXPECT_EQ(child->GetTransform().LocalScale(), glm::vec3(3)) << "a zero-width rectangle is left alone";
}

}  // namespace
}  // namespace Zorel::Testing
