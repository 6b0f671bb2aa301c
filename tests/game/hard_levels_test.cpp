// Stars, hearts and the daily puzzle on the game's own content: a clear earns stars by its bumps and the
// best is kept; a hard level (one whose file gives hearts) costs a heart a bump and at none is lost -
// the loss reported once, the Lose panel opened, nothing saved - and its panel retries or buys a heart
// back; a level without hearts never loses; the daily puzzle is fixed by the date, pays once a day and
// keeps a streak.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/core/InvariantCulture.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/levels/LevelData.h"
#include "game/puzzle/DailyPuzzle.h"
#include "game/puzzle/Stars.h"
#include "game/ui/WinStars.h"
#include "tests/game/PlayFixture.h"

namespace Zorel::Testing {
namespace {

namespace fs = std::filesystem;
using Event = RecordingPublisherBackend::Event;

// The shipped content with level 2 made hard: its own copy per test.
fs::path HardContent(const std::string& test) {
    // The process id and test name keep the copies of tests running side by side apart.
    auto dir = fs::temp_directory_path() / ("zorel_hard_" + std::to_string(::getpid()) + "_" + test);
    fs::remove_all(dir);
    // The level file is rewritten below, so the test works on a copy and the shipped content stays
    // as it is.
    fs::copy(ZOREL_CONTENT_DIR, dir, fs::copy_options::recursive);
    auto file = dir / "levels" / "002-two-by-two.json";
    auto level = Levels::ReadLevelFile(file, "002");
    // Three hearts: the third bump loses the level.
    level.Hearts = 3;
    Levels::WriteLevelFile(file, level);
    return dir;
}

class HardLevelTest : public PlayFixture {
  protected:
    // The copy is made while the base's argument is evaluated, so the files are complete before
    // PlayFixture is constructed with them.
    HardLevelTest()
        : PlayFixture(HardContent(::testing::UnitTest::GetInstance()->current_test_info()->name())) {}
    // Runs before the base's destructor, while the fixture's content root is still there to be
    // asked for.
    ~HardLevelTest() override { fs::remove_all(Engine::Resources::ContentRoot()); }

    // The level count has to be stored before Boot, which opens the level it names.
    void Play(int level) {
        SaveController::SetLevelTotal(level);
        Boot();
        Controller()->GameStarted();
    }
    // Level 2's cube 3 waits on another cube at the start.
    void Bump() {
        auto* cube = Cube("Levels/Level 2/Cube 3");
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(cube->FirstBlocker(), nullptr);
        cube->Select();
        // Gives the bump time to play out, so that the next tap finds the cube at rest.
        Seconds(0.6);
    }
    // Clears the level as a player would: it looks for a cube that nothing blocks, taps it, waits
    // for it to leave the list and looks again, since each one gone can free others. If none is
    // free the ASSERT ends the loop, which would otherwise never finish.
    void WinNow() {
        while (!Controller()->CubeList.empty()) {
            CubeMove* free = nullptr;
            for (auto& c : Controller()->CubeList)
                if (!c->IsComplete && !c->FirstBlocker()) free = c.Get();
            ASSERT_NE(free, nullptr);
            free->Select();
            Seconds(1.6);
        }
    }
    bool Active(const std::string& path) { return Object(path)->ActiveInHierarchy(); }
    std::string Label(const std::string& path) {
        return Object(path)->GetComponent<Engine::UI::Text>()->GetText();
    }
    void Press(const std::string& path) {
        ASSERT_TRUE(Object(path)->GetComponent<Engine::UI::Button>()->Press());
    }
    // The materials as pointers, in the order of the cube list, so two results are equal only if
    // each place has the very same shared material.
    std::vector<Engine::Material*> Colours() {
        std::vector<Engine::Material*> out;
        for (auto& c : Controller()->CubeList)
            out.push_back(c->GetGameObject().Child(0)->GetComponent<Engine::MeshRenderer>()->SharedMaterial);
        return out;
    }
    // A loss is an event that is neither a start nor a completion; the condition adds 0 or 1.
    std::size_t Losses() {
        std::size_t n = 0;
        for (auto& e : events.Events()) n += !e.IsStart && !e.LevelComplete;
        return n;
    }
};

TEST(StarsForBumps, ThreeForACleanClearTwoForOneOrTwoBumpsOneForMore) {
    struct Case {
        int Bumps, Stars;
    };
    for (auto c : {Case{0, 3}, Case{1, 2}, Case{2, 2}, Case{3, 1}, Case{40, 1}})
        EXPECT_EQ(Stars::ForBumps(c.Bumps), c.Stars) << c.Bumps << " bumps";
}

TEST_F(HardLevelTest, TheBestStarsAreKeptPerLevelAndTheirTotalWithThem) {
    Boot();
    EXPECT_EQ(Stars::Best(4), 0);
    // Record returns the best after the clear, not the stars just earned.
    EXPECT_EQ(Stars::Record(4, 2), 2);
    EXPECT_EQ(Stars::Record(4, 1), 2) << "a worse clear keeps the best";
    EXPECT_EQ(Stars::Record(7, 3), 3);
    EXPECT_EQ(Stars::Record(4, 3), 3);
    // Three for level 4 and three for level 7. Raising level 4 from 2 to 3 added only the
    // difference.
    EXPECT_EQ(Stars::Total(), 6);
    EXPECT_EQ(Stars::Best(4), 3);
    // Past the list's end a level comes round again, and so does its best: one key per level of the list.
    EXPECT_EQ(Stars::Best(104), 3);
    // The numbers wrap at 100, so 107 is level 7, whose best of 3 stands, and 300 below is level
    // 100.
    EXPECT_EQ(Stars::Record(107, 2), 3);
    EXPECT_EQ(Stars::Record(300, 1), 1);
    EXPECT_EQ(Stars::Best(100), 1);
    // 0 wraps to level 100, which has the one star just recorded.
    EXPECT_EQ(Stars::Best(0), 1) << "an edited count still lands on a level";
    // The earlier 6 and the one star of level 100; the 2 for level 107 added nothing.
    EXPECT_EQ(Stars::Total(), 7);
    for (const auto& entry : Engine::Preferences::Store().Entries())
        EXPECT_TRUE(entry.Key != "Stars104int" && entry.Key != "Stars107int" && entry.Key != "Stars300int")
            << entry.Key;
}

TEST_F(HardLevelTest, ASaveWithAKeyPerLevelNumberHasThemFoldedIntoTheLevelsTheyPlayed) {
    // As a save from before kept them: level 5 played three times round, level 50 once, the total of all.
    for (auto [key, stars] : {std::pair{"Stars5int", 1},
                              {"Stars105int", 3},
                              {"Stars205int", 2},
                              {"Stars150int", 2},
                              {"Stars7int", 2}})
        Engine::Preferences::SetInt(key, stars);
    // The sum of the five entries above: 1 + 3 + 2 + 2 + 2.
    Engine::Preferences::SetInt("StarsTotalint", 10);
    Engine::Preferences::SetInt("StarsAwardint", 9);  // not one of ours: left alone
    Boot();
    EXPECT_EQ(Stars::Best(5), 3) << "the better best is kept";
    EXPECT_EQ(Stars::Best(205), 3);
    EXPECT_EQ(Stars::Best(50), 2);
    EXPECT_EQ(Stars::Best(7), 2);
    // The folded bests add up to 3 + 2 + 2 = 7, so the total is kept as stored and not worked out
    // again from them.
    EXPECT_EQ(Stars::Total(), 10) << "a player's total never goes down with an update";
    for (const char* gone : {"Stars105int", "Stars205int", "Stars150int"})
        EXPECT_FALSE(Engine::Preferences::HasKey(gone)) << gone;
    EXPECT_EQ(Engine::Preferences::GetInt("StarsAwardint"), 9);
    // And the level 105 the player is on now improves level 5's best only by beating it.
    EXPECT_EQ(Stars::Record(105, 2), 3);
    // Two stars do not beat the 3 folded into level 5, so nothing is added.
    EXPECT_EQ(Stars::Total(), 10);
}

TEST_F(HardLevelTest, ACleanWinFillsThreeStarsOneByOneAndKeepsThem) {
    Play(2);
    WinNow();
    Seconds(2.1);
    ASSERT_TRUE(Active("//WinPanel"));
    auto& stars = *Object("Canvas/WinPanel/Card/Stars")->GetComponent<WinStars>();
    EXPECT_LT(stars.Filled(), 3) << "the stars fill in during the card's entry, not at once";
    Seconds(1.5);
    EXPECT_EQ(stars.Filled(), 3);
    EXPECT_EQ(Sounds("sounds/star.wav"), 3u);
    EXPECT_EQ(Stars::Best(2), 3);
    EXPECT_EQ(Stars::Total(), 3);
}

TEST_F(HardLevelTest, ThreeBumpsLoseTheLevelOnceOpenLoseAndSaveNothingThenRetryReplaysIt) {
    Play(2);
    // Taken before the first bump, to compare with the colours after the retry.
    auto colours = Colours();
    EXPECT_EQ(Label("//HeartsLabel"), "3");
    EXPECT_TRUE(Active("Canvas/InGamePanel/HeartsFrame/Content"));
    Bump();
    Bump();
    EXPECT_EQ(Label("//HeartsLabel"), "1");
    EXPECT_TRUE(GameController::IsGamePlaying());
    Bump();
    EXPECT_FALSE(GameController::IsGamePlaying());
    EXPECT_EQ(Sounds("sounds/heart.wav"), 3u);
    // Three hearts were lost, but the failure pulse belongs to the loss and plays once.
    EXPECT_EQ(Plays(Engine::HapticPreset::Failure), 1u);
    EXPECT_EQ(Sounds("sounds/win.wav"), 1u) << "the end of a level sounds the same either way";
    Seconds(1.0);
    EXPECT_FALSE(Active("//LosePanel")) << "the panel waits out the end pause";
    Bump();  // a tap in the pause costs nothing more
    Seconds(1.5);
    EXPECT_TRUE(Active("//LosePanel"));
    EXPECT_EQ(Losses(), 1u);
    // Not a start, level 2, not completed.
    EXPECT_EQ(events.Events().back(), (Event{false, 2, false, 0.0}));
    EXPECT_FALSE(Active("Canvas/LosePanel/Card/KeepGoingButton")) << "no gold, no offer";
    EXPECT_EQ(SaveController::LevelTotal(), 2);
    EXPECT_EQ(SaveController::Money(), 0);
    EXPECT_EQ(Stars::Best(2), 0);

    Seconds(1.0);
    Press("Canvas/LosePanel/Card/RetryButton");
    // The button accepts this press as well, for Press asserts it, so a double tap has to be
    // absorbed behind the button.
    Press("Canvas/LosePanel/Card/RetryButton");
    Seconds(3.0);
    EXPECT_FALSE(Active("//LosePanel"));
    EXPECT_TRUE(Active("Levels/Level 2"));
    EXPECT_EQ(Controller()->Tally().CubesLeft(), 8);
    EXPECT_EQ(Controller()->LevelHearts().Left(), 3);
    EXPECT_EQ(Colours(), colours) << "the level again, in the same colours";
    EXPECT_EQ(Label("//HeartsLabel"), "3");
    EXPECT_EQ(Losses(), 1u) << "the loss is reported once";
    EXPECT_TRUE(log.Contains("SDKEventController.Restart(2)"));
    EXPECT_FALSE(GameController::IsGamePlaying()) << "the retried level waits for its start tap";
}

TEST_F(HardLevelTest, KeepGoingBuysAHeartForFiftyGoldAndTheLevelPlaysOn) {
    Play(2);
    // Enough for one heart at 50, with 10 left over to show the exact price was taken.
    SaveController::SetMoney(60);
    for (int i = 0; i < 3; ++i) Bump();
    Seconds(3.0);
    ASSERT_TRUE(Active("Canvas/LosePanel/Card/KeepGoingButton"));
    EXPECT_EQ(Label("Canvas/LosePanel/Card/KeepGoingButton/Price"), "50");
    Press("Canvas/LosePanel/Card/KeepGoingButton");
    Press("Canvas/LosePanel/Card/KeepGoingButton");
    EXPECT_EQ(SaveController::Money(), 10) << "paid once";
    EXPECT_TRUE(GameController::IsGamePlaying());
    // One heart is bought back, not the full three.
    EXPECT_EQ(Controller()->LevelHearts().Left(), 1);
    Seconds(1.2);
    EXPECT_FALSE(Active("//LosePanel"));
    WinNow();
    Seconds(2.1);
    EXPECT_TRUE(Active("//WinPanel"));
    EXPECT_EQ(SaveController::LevelTotal(), 3);
    // The three bumps still count after the purchase, so the clear is worth one star.
    EXPECT_EQ(Stars::Best(2), 1);
    EXPECT_FALSE(Controller()->KeepGoing()) << "nothing to buy back after a win";
}

TEST_F(HardLevelTest, ALevelWithoutHeartsNeverLoses) {
    // Only level 2 of the copy was given hearts.
    Play(3);
    EXPECT_FALSE(Controller()->LevelHearts().Active());
    EXPECT_FALSE(Active("Canvas/InGamePanel/HeartsFrame/Content"));
    // Twelve bumps, four times what loses the hard level. A bumped cube stays where it is, so a
    // blocked one can be found each time round.
    for (int i = 0; i < 12; ++i) {
        CubeMove* blocked = nullptr;
        for (auto& c : Controller()->CubeList)
            if (c->FirstBlocker()) blocked = c.Get();
        ASSERT_NE(blocked, nullptr);
        blocked->Select();
        Seconds(0.6);
    }
    Seconds(3.0);
    EXPECT_TRUE(GameController::IsGamePlaying());
    EXPECT_FALSE(Active("//LosePanel"));
    EXPECT_EQ(Sounds("sounds/heart.wav"), 0u);
    EXPECT_EQ(Losses(), 0u);
}

class DailyPuzzleTest : public HardLevelTest {
  protected:
    void At(const std::string& date) {
        now = Engine::InvariantCulture::ParseDateTime(date + " 09:30:00");
        // The clock reads the member at every call, so adding hours to it moves the game's time.
        // It refers to this fixture and must not be asked after the fixture is gone.
        Engine::InvariantCulture::SetClock([this] { return now; });
    }
    Engine::LocalDateTime now;
};

TEST_F(DailyPuzzleTest, TheSameLevelForADateAnotherTheNextDayEachInTheMiddleBand) {
    Boot();
    At("06/01/2026");
    int day = DailyPuzzle::Today();
    // Levels are compared as their written text, which covers everything the file format stores.
    auto text = Levels::WriteLevel(DailyPuzzle::LevelFor(day));
    EXPECT_EQ(Levels::WriteLevel(DailyPuzzle::LevelFor(day)), text);
    // 09:30 and 14 hours make 23:30. The two hours added next lead to 01:30, past midnight.
    now += std::chrono::hours(14);  // late that evening: still the same day
    EXPECT_EQ(DailyPuzzle::Today(), day);
    now += std::chrono::hours(2);
    EXPECT_EQ(DailyPuzzle::Today(), day + 1);
    EXPECT_NE(Levels::WriteLevel(DailyPuzzle::LevelFor(day + 1)), text);
    for (int d = day; d < day + 60; ++d) EXPECT_TRUE(DailyPuzzle::Fits(DailyPuzzle::LevelFor(d))) << d;
}

TEST_F(DailyPuzzleTest, PaysOnceADayAndKeepsAStreakThatAMissedDayResets) {
    Boot();
    // Claim and Streak take the day as a number, so this test needs no clock.
    const int day = 20'000;
    EXPECT_EQ(DailyPuzzle::Streak(day), 0);
    EXPECT_EQ(DailyPuzzle::Claim(day), DailyPuzzle::DAILY_GOLD);
    EXPECT_EQ(DailyPuzzle::Claim(day), 0);
    EXPECT_EQ(DailyPuzzle::Streak(day), 1);
    EXPECT_EQ(DailyPuzzle::Claim(day + 1), DailyPuzzle::DAILY_GOLD);
    // Claimed on two days running. On the third the streak can still be continued, so it shows 2;
    // a day later the third was missed and it is 0.
    EXPECT_EQ(DailyPuzzle::Streak(day + 2), 2) << "the streak holds until a day is missed";
    EXPECT_EQ(DailyPuzzle::Streak(day + 3), 0);
    EXPECT_EQ(DailyPuzzle::Claim(day + 3), DailyPuzzle::DAILY_GOLD);
    EXPECT_EQ(DailyPuzzle::Streak(day + 3), 1);
}

TEST_F(DailyPuzzleTest, TheDailyButtonPlaysTodaysPuzzleWhichPaysOnceAndLeavesTheLevelCount) {
    // Set before Boot, so the menu comes up with this date's puzzle.
    At("06/01/2026");
    SaveController::SetLevelTotal(4);
    Boot();
    ASSERT_TRUE(Active("//DailyButton"));
    EXPECT_EQ(Label("//DailyLabel"), "Daily puzzle +30");
    Press("//DailyButton");
    Seconds(1.0);
    ASSERT_TRUE(Controller()->IsDaily());
    EXPECT_TRUE(Active("//DailyMark"));
    EXPECT_FALSE(Active("//DailyButton"));
    EXPECT_EQ(Label("//LevelLabel"), "Daily puzzle");
    auto today = DailyPuzzle::LevelFor(DailyPuzzle::Today());
    // The level on screen has as many cubes as the one made separately for the same day.
    EXPECT_EQ(Controller()->Tally().CubesTotal(), static_cast<int>(today.Cubes.size()));
    Controller()->GameStarted();
    WinNow();
    Seconds(2.1);
    EXPECT_TRUE(Active("//WinPanel"));
    EXPECT_EQ(SaveController::Money(), 30);
    // Still the 4 set at the start: winning the daily does not move the player on.
    EXPECT_EQ(SaveController::LevelTotal(), 4);
    EXPECT_TRUE(events.Events().empty()) << "the publisher hears only of the levels of the count";

    Seconds(1.0);
    Press("//ContinueButton");
    Seconds(3.0);
    EXPECT_FALSE(Controller()->IsDaily()) << "after the daily, the level due";
    EXPECT_EQ(Label("//LevelLabel"), "Level 04");
    EXPECT_EQ(Label("//DailyLabel"), "Daily done · streak 1");
    // The puzzle can be played again the same day; only the payment is held back.
    Press("//DailyButton");
    Seconds(1.0);
    Controller()->GameStarted();
    WinNow();
    Seconds(2.1);
    EXPECT_EQ(SaveController::Money(), 30) << "paid once a day";
}

}  // namespace
}  // namespace Zorel::Testing
