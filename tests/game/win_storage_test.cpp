// What a won level leaves in the preferences file when things go wrong: every count held at the end of its
// range instead of wrapping, a long session on a nearly full disk stored win for win, and a failed write,
// sync or open at any moment of a session leaving each win stored whole or not at all, with the level
// count never sent back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene_io/Resources.h"
#include "engine/scene_io/SceneLibrary.h"
#include "game/publisher/SDKEventHandler.h"
#include "game/puzzle/GameController.h"
#include "game/save/SaveController.h"
#include "tests/game/PlayFixture.h"
#include "tests/support/FaultVfs.h"
#include "tests/support/TempDir.h"

namespace Zorel::Testing {
namespace {

namespace fs = std::filesystem;
constexpr int MAX = std::numeric_limits<int>::max();
constexpr int MIN = std::numeric_limits<int>::min();

class WinStorageTest : public PlayFixture {
  protected:
    // Starts the level the count picks and wins it: the 2-s pause included, no reload after it.
    void Win() {
        rt.LoadSceneNow(1);
        Controller()->GameStarted();
        Controller()->GameEnded(true);
        Seconds(2.1);
    }
};

TEST_F(WinStorageTest, CountsStopAtTheEndsOfTheirRange) {
    SaveController::SetMoney(2147483640);
    Win();
    EXPECT_EQ(SaveController::Money(), MAX) << "a win's 10 gold";
    Win();
    EXPECT_EQ(SaveController::Money(), MAX);

    struct Case {
        int Money;
        float Amount;
        int After;
    };
    for (const auto& c : {Case{0, 1e10f, MAX}, Case{0, -1e10f, MIN}, Case{MIN, -5.0f, MIN},
                          Case{MAX, std::numeric_limits<float>::infinity(), MAX},
                          Case{7, std::numeric_limits<float>::quiet_NaN(), 7}, Case{-3, 2.5f, -1}}) {
        SaveController::SetMoney(c.Money);
        GameController::AddGold(c.Amount);
        EXPECT_EQ(SaveController::Money(), c.After) << c.Money << " + " << c.Amount;
    }
}

// A store on `file` in a world of its own, with the test build's scenes.
class Session {
  public:
    explicit Session(const fs::path& file)
        : _scenes((Engine::Resources::SetContentRoot(TestGameContent()), TestGameContent())) {
        SDKEventHandler::Install(std::make_unique<RecordingPublisherBackend>());
        _world.SetSceneSource(&_scenes);
        Engine::Preferences::SetStore(Engine::PreferenceStore::Open(file));
    }
    void Win() {
        _world.LoadSceneNow(1);
        auto* controller = Engine::FindObjectOfType<GameController>();
        controller->GameStarted();
        controller->GameEnded(true);
        for (int i = 0; i < 135; ++i) _world.Frame(1.0 / 64.0);
    }

  private:
    Engine::Runtime _world;
    Engine::SceneLibrary _scenes;
};

struct Saved {
    int LevelTotal, Level, Money;
};

// What the file holds, read by a store of its own as the next start would; fails the test when the file
// does not open as it is.
Saved Reopen(const fs::path& file) {
    Engine::LogCapture log;
    auto store = Engine::PreferenceStore::Open(file);
    EXPECT_EQ(store->File(), file) << "the file did not open";
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().Text;
    return {store->GetInt("Level_Totalint"), store->GetInt("Levelint"), store->GetInt("Moneyint")};
}

TEST(WinStorage, ALongSessionOnANearlyFullDiskStoresEveryWin) {
    Engine::Testing::TempDir dir("win-storage-full");
    const fs::path file = dir.Path() / "prefs.db";
    Engine::LogCapture log;
    {
        Engine::Testing::FaultVfs vfs;
        Session session(file);
        // 1 MiB of room beside the new file; a win used to leave about 16 KiB more of journal behind.
        vfs.LimitGrowth(1 << 20);
        for (int i = 0; i < 400; ++i) session.Win();
        EXPECT_TRUE(Engine::Preferences::Store().Saves());
    }
    EXPECT_FALSE(log.Contains("could not save")) << ::testing::PrintToString(log.Texts());
    const Saved saved = Reopen(file);
    EXPECT_EQ(saved.LevelTotal, 401);
    EXPECT_EQ(saved.Money, 4000);
}

TEST(WinStorage, AFailedWriteSyncOrOpenAnywhereInTwoWinsLeavesEachWinWholeOrAbsent) {
    Engine::Testing::TempDir dir("win-storage-faults");
    const fs::path file = dir.Path() / "prefs.db";
    Engine::LogCapture log;
    // Level 5 with 40 gold; the test build has two scenes, so Level goes 0 -> 1 -> 1.
    auto seed = [&] {
        fs::remove_all(dir.Path());
        fs::create_directories(dir.Path());
        auto store = Engine::PreferenceStore::Open(file);
        store->SetInt("Level_Totalint", 5);
        store->SetInt("Levelint", 0);
        store->SetInt("Moneyint", 40);
    };
    auto session = [&](long failAt, int code) {
        Engine::Testing::FaultVfs vfs;
        vfs.FailAt(failAt, code);
        {
            Session played(file);
            played.Win();
            played.Win();
        }
        return vfs.Operations();
    };
    seed();
    const long operations = session(0, SQLITE_OK);
    ASSERT_GT(operations, 10);
    ASSERT_EQ(Reopen(file).LevelTotal, 7);
    // The background checkpoint adds its own calls at its own pace: go a little past the count.
    for (int code : {SQLITE_FULL, SQLITE_IOERR_WRITE}) {
        for (long n = 1; n <= operations + 5; ++n) {
            seed();
            session(n, code);
            const Saved saved = Reopen(file);
            ASSERT_GE(saved.LevelTotal, 5) << "fault " << n << " code " << code;
            ASSERT_LE(saved.LevelTotal, 7) << "fault " << n << " code " << code;
            const int wins = saved.LevelTotal - 5;
            EXPECT_EQ(saved.Money, 40 + 10 * wins) << "fault " << n << " code " << code;
            EXPECT_EQ(saved.Level, wins == 0 ? 0 : 1) << "fault " << n << " code " << code;
        }
    }
}

}  // namespace
}  // namespace Zorel::Testing
