// The level cycle: which level a load shows, the start tap, the end of a level with its pause, what is
// saved and reported, the colours dealt to cubes, gold, and the sound switch.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene_io/SceneManager.h"
#include "tests/game/PlayFixture.h"

namespace Zorel::Testing {
namespace {

using Engine::HapticPreset;
using Event = RecordingPublisherBackend::Event;

class LevelCycleTest : public PlayFixture {};

TEST_F(LevelCycleTest, TheSavedLevelCountPicksTheLevelModuloTheList) {
    // Three levels: Row, Single, Pair. The count starts at 1, so a first run plays the second entry.
    const char* expected[] = {"Single", "Pair", "Row", "Single"};
    // The index is the count modulo 3: 1 gives Single, 2 gives Pair, 3 wraps to Row and 4 is
    // Single again.
    for (int total = 1; total <= 4; ++total) {
        SaveController::SetLevelTotal(total);
        rt.LoadSceneNow(1);
        // Checks the levels that must be off as well as the chosen one, and that each camera rig
        // follows its level.
        for (const char* name : {"Row", "Single", "Pair"}) {
            bool chosen = std::string(name) == expected[total - 1];
            EXPECT_EQ(Object(std::string("Levels/") + name)->ActiveSelf(), chosen) << total << " " << name;
            EXPECT_EQ(Object(std::string("Cameras/") + name)->ActiveSelf(), chosen) << total << " " << name;
        }
    }
    EXPECT_EQ(prefs.Store().Find("Level_Totalint")->Int, 4) << "only the test wrote the count";
}

// The index must be a non-negative remainder: -1 gives 2 (Pair), -3 gives 0 (Row), and both the
// smallest and the largest int give 1 (Single). A plain C++ % would give -1 for the first. A win
// adds one, except at the largest int, where the count stays put instead of overflowing.
TEST_F(LevelCycleTest, AnyStoredCountShowsALevelAndAWinNeverWrapsIt) {
    // Three levels: Row, Single, Pair; an edited store may hold any integer.
    struct Case {
        int Total;
        const char* Shown;
        int After;
    };
    const int MAX = std::numeric_limits<int>::max(), MIN = std::numeric_limits<int>::min();
    for (const auto& c :
         {Case{-1, "Pair", 0}, Case{-3, "Row", -2}, Case{MIN, "Single", MIN + 1}, Case{MAX, "Single", MAX}}) {
        SaveController::SetLevelTotal(c.Total);
        // The level counter starts at the largest int too, so the win must bring it back to 1
        // without overflowing on the added one.
        SaveController::SetLevel(MAX);
        rt.LoadSceneNow(1);
        EXPECT_TRUE(Object(std::string("Levels/") + c.Shown)->ActiveSelf()) << c.Total;
        Controller()->GameStarted();
        Controller()->GameEnded(true);
        // Just over the 2000 ms pause, after which the win is saved.
        Seconds(2.1);
        EXPECT_EQ(SaveController::LevelTotal(), c.After) << c.Total;
        EXPECT_EQ(SaveController::Level(), 1) << c.Total;
    }
}

TEST_F(LevelCycleTest, AWinReportsSavesAndCyclesLevelAfterThePause) {
    SaveController::SetLevelTotal(5);  // 5 % 3 = 2: the Pair
    SaveController::SetLevel(1);
    Boot();
    Controller()->GameStarted();
    Controller()->GameStarted();  // a second tap reports nothing
    // The first flag is true for a start and false for an end; the third value says whether the
    // level was won.
    EXPECT_EQ(events.Events(), (std::vector<Event>{{true, 5, false, 0.0}}));

    Cube("Levels/Pair/A")->Select();
    Seconds(0.5);
    Cube("Levels/Pair/B")->Select();
    // B leaves the list on the frame after its 1.5 s: the level ends in that frame.
    Frames(95);
    EXPECT_TRUE(GameController::IsGamePlaying());
    Frames(1);
    EXPECT_FALSE(GameController::IsGamePlaying());
    // The same preset is expected for a loss, so it marks the end of a level and not its outcome.
    EXPECT_EQ(Plays(HapticPreset::Failure), 1u);
    EXPECT_EQ(Sounds("win.wav"), 1u);

    // 2000 ms of game time later, and not a frame sooner, the win is reported and saved.
    Frames(127);
    EXPECT_FALSE(log.Contains("SDKEventController.Win(5)"));
    // The count is written together with the report, not at the moment the level ends.
    EXPECT_EQ(SaveController::LevelTotal(), 5);
    Frames(1);
    EXPECT_TRUE(log.Contains("SDKEventController.Win(5)"));
    EXPECT_EQ(events.Events().back(), (Event{false, 5, true, 0.0}));
    EXPECT_EQ(SaveController::LevelTotal(), 6);
    EXPECT_EQ(SaveController::Level(), 1) << "2 exceeds the build's 2 scenes minus 1, so back to 1";
}

// The Level entry is left unset and reads as 0, so this win gives 1 by counting up, where the test
// above gets 1 by going back. Calling GameEnded directly spares playing the cubes.
TEST_F(LevelCycleTest, TheLevelCounterCountsUpWithinTheBuild) {
    SaveController::SetLevelTotal(5);
    Boot();
    Controller()->GameStarted();
    Controller()->GameEnded(true);
    Seconds(2.1);
    EXPECT_EQ(SaveController::Level(), 1) << "0 + 1 is within 2 scenes minus 1";
}

TEST_F(LevelCycleTest, ALossReportsAfterThePauseAndSavesNothing) {
    SaveController::SetLevelTotal(2);
    Boot();
    Controller()->GameStarted();
    Controller()->GameEnded(false);
    EXPECT_EQ(Plays(HapticPreset::Failure), 1u);
    EXPECT_EQ(Sounds("win.wav"), 1u) << "the win sound plays for either outcome";
    Seconds(2.1);
    EXPECT_TRUE(log.Contains("SDKEventController.Lose(2)"));
    EXPECT_EQ(events.Events().back(), (Event{false, 2, false, 0.0}));
    EXPECT_EQ(SaveController::LevelTotal(), 2);
    // The entry must be absent altogether, not merely unchanged: a loss writes no level counter.
    EXPECT_FALSE(prefs.Store().Find("Levelint"));
}

// Level 1 is the tutorial level, whose cubes advance the tutorial: these tests play the Single as level 4.
TEST_F(LevelCycleTest, ALevelThatEndsBeforeTheStartTapEndsNothing) {
    // Written straight to the store, so that this is the one entry the final count expects. 4 % 3
    // = 1 picks the Single.
    prefs.Store().SetInt("Level_Totalint", 4);
    Boot();
    Cube("Levels/Single/A")->Select();
    // Long enough for the cube's 1.5 s and the 2 s pause, so a win wrongly started would have been
    // reported by now.
    Seconds(4);
    EXPECT_TRUE(Controller()->CubeList.empty());
    EXPECT_EQ(Plays(HapticPreset::Failure), 0u);
    EXPECT_FALSE(log.Contains("SDKEventController.Win"));
    EXPECT_EQ(prefs.Entries().size(), 1u) << "nothing saved";
}

// The check for an empty list belongs to the removal call, not to the start tap or to a cube being
// found. The list runs empty before the tap, which ends nothing; after the tap, a removal that
// matches no cube is enough to win.
TEST_F(LevelCycleTest, RemovingAnUnknownCubeFromAnEmptyListWinsAPlayingLevel) {
    SaveController::SetLevelTotal(4);
    Boot();
    Cube("Levels/Single/A")->Select();
    Seconds(2);
    ASSERT_TRUE(Controller()->CubeList.empty());
    Controller()->GameStarted();
    Controller()->CubeListRemove(nullptr);
    Seconds(2.1);
    EXPECT_TRUE(log.Contains("SDKEventController.Win(4)"));
    EXPECT_EQ(SaveController::LevelTotal(), 5);
}

TEST_F(LevelCycleTest, RestartReloadsTheSameLevelAndReportsIt) {
    SaveController::SetLevelTotal(3);  // the Row
    Boot();
    // A handle and not a raw pointer: it compares equal to null once its object is destroyed,
    // which is checked after the reload.
    Engine::Handle<GameController> before = Controller();
    // Sets a cube moving first, so the active cube found later shows that the level was built
    // afresh.
    Cube("Levels/Row/A")->Select();
    before->Restart();
    EXPECT_TRUE(log.Contains("SDKEventController.Restart(3)"));
    // The restart is reported at once, while the new scene is given two frames to take the old
    // one's place.
    Frames(2);
    ASSERT_NE(Controller(), nullptr);
    EXPECT_EQ(before, nullptr) << "the old scene's controller is gone";
    EXPECT_TRUE(Object("Levels/Row")->ActiveSelf());
    EXPECT_TRUE(Object("Levels/Row/A")->ActiveSelf()) << "a fresh copy of the cube";
    EXPECT_EQ(Controller()->CubeList.size(), 3u);
}

TEST_F(LevelCycleTest, ColoursAreDealtWithoutRepetitionThenAgain) {
    SaveController::SetLevelTotal(3);
    Boot();  // the Row's three cubes have taken the three colours
    // A set of pointers: three cubes sharing a colour between them would leave fewer than three
    // entries.
    std::set<Engine::Material*> dealt;
    for (const char* c : {"A", "B", "C"}) {
        auto* renderer =
            Object(std::string("Levels/Row/") + c + "/Mesh")->GetComponent<Engine::MeshRenderer>();
        ASSERT_NE(renderer->SharedMaterial, nullptr);
        dealt.insert(renderer->SharedMaterial);
    }
    EXPECT_EQ(dealt.size(), 3u);
    // Every renderer of a cube shares its colour; an inactive one is left alone.
    auto material = Object("Levels/Row/C/Mesh")->GetComponent<Engine::MeshRenderer>()->SharedMaterial;
    EXPECT_EQ(Object("Levels/Row/C/Cap")->GetComponent<Engine::MeshRenderer>()->SharedMaterial, material);
    EXPECT_EQ(Object("Levels/Row/C/Hidden")->GetComponent<Engine::MeshRenderer>()->SharedMaterial, nullptr);
    std::set<Engine::Material*> next;
    // The load used up the pool of three, so these draws come from the refill. Comparing sets
    // leaves the order of the second round open.
    for (int i = 0; i < 3; ++i) next.insert(Controller()->CubeCollor());
    EXPECT_EQ(next, dealt) << "the pool refills with every colour once";
}

TEST_F(LevelCycleTest, ALevelKeepsItsColoursWhenItIsPlayedAgain) {
    SaveController::SetLevelTotal(3);
    // Returned in cube order, so two cubes swapping colours would show, which a set would hide.
    auto colours = [&] {
        std::vector<Engine::Material*> out;
        for (const char* c : {"A", "B", "C"})
            out.push_back(Object(std::string("Levels/Row/") + c + "/Mesh")
                              ->GetComponent<Engine::MeshRenderer>()
                              ->SharedMaterial);
        return out;
    };
    // Whatever the engine's generator holds, as after a restart or on another run.
    Engine::Random::InitState(1);
    Boot();
    auto first = colours();
    // A different seed before the second load: if the deal drew on the engine's generator, the
    // order could change. The comparison is of pointers, so the reload must also hand out the same
    // material objects.
    Engine::Random::InitState(99);
    rt.LoadSceneNow(1);
    Frames(2);
    EXPECT_EQ(colours(), first);
}

TEST_F(LevelCycleTest, GoldIsRoundedHalfToEven) {
    struct Case {
        float Amount;
        int Added;
    };
    // Ties go to the even neighbour: 2.5 adds 2 but 3.5 adds 4, and -0.5 adds 0. Away from a tie
    // the nearest integer wins, so 7.6 adds 8.
    for (auto [amount, added] :
         {Case{2.5f, 2}, Case{3.5f, 4}, Case{-2.5f, -2}, Case{-0.5f, 0}, Case{0.4f, 0}, Case{7.6f, 8}}) {
        // Reset for each case, so the amounts don't add up from one to the next.
        SaveController::SetMoney(100);
        GameController::AddGold(amount);
        EXPECT_EQ(SaveController::Money(), 100 + added) << amount;
    }
}

TEST_F(LevelCycleTest, TheSoundSwitchGatesSoundsAndShowsItsImage) {
    // Switched off before the scene loads, so the images below show that the controller reads the
    // saved setting at start.
    SaveController::SetVfx(false);
    Boot();
    EXPECT_FALSE(Object("SoundOn")->ActiveSelf());
    EXPECT_TRUE(Object("SoundOff")->ActiveSelf());
    Controller()->SuccessSound();
    Controller()->AlertSound();
    Controller()->WinSound();
    EXPECT_TRUE(Engine::Audio::Recording().Plays().empty());

    Controller()->VfxOpenClose();
    EXPECT_TRUE(SaveController::Vfx());
    // The switch is saved at once, as the string "1" under a key ending in the type's name.
    EXPECT_EQ(std::get<std::string>(prefs.Entries().at("SettingsVfxbool")), "1");
    EXPECT_TRUE(Object("SoundOn")->ActiveSelf());
    EXPECT_FALSE(Object("SoundOff")->ActiveSelf());
    Controller()->AlertSound();
    EXPECT_EQ(Sounds("alert.wav"), 1u);
}

TEST_F(LevelCycleTest, TheControllerAsksForSixtyFramesAndClearsThePlayingFlag) {
    Boot();
    Controller()->GameStarted();
    ASSERT_TRUE(GameController::IsGamePlaying());
    // Moves the rate away from 60, so the last check can pass only if the second load sets it
    // again.
    Engine::Application::SetTargetFrameRate(30);
    // The playing flag is read through the class, not an instance, so a new scene doesn't reset it
    // by itself; the load has to clear it.
    rt.LoadSceneNow(1);
    EXPECT_FALSE(GameController::IsGamePlaying());
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
}

}  // namespace
}  // namespace Zorel::Testing
