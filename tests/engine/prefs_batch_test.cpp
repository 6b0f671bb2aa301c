// PreferenceStore batches, reads that follow other writers, and a nearly full disk: a batch reaches the file
// whole or not at all, a second store on the same file never works from stale values, and a write refused
// for space is made after a checkpoint has given the WAL's room back.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/FaultVfs.h"
#include "tests/support/TempDir.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

class PrefsBatch : public ::testing::Test {
  protected:
    PrefsBatch() : _dir("prefs-batch") {}
    fs::path File() const { return _dir.Path() / "prefs.db"; }
    std::unique_ptr<PreferenceStore> Open() {
        auto store = PreferenceStore::Open(File());
        EXPECT_EQ(store->File(), File()) << "fell back to memory";
        return store;
    }

    Testing::TempDir _dir;
    LogCapture _log;
};

// What a won level stores, as the game's win does: three counts read and written back in one batch.
bool StoreWin(PreferenceStore& store) {
    auto batch = store.BeginBatch();
    store.SetInt("Level_Totalint", store.GetInt("Level_Totalint") + 1);
    store.SetInt("Levelint", store.GetInt("Levelint") + 1);
    store.SetInt("Moneyint", store.GetInt("Moneyint") + 10);
    return batch.Commit();
}

TEST_F(PrefsBatch, ABatchIsStoredWholeOrNotAtAll) {
    struct Case {
        int Code;
        bool Stored;  // a full disk is tried again after a checkpoint; an I/O error is not
    };
    for (const auto& c : {Case{SQLITE_FULL, true}, Case{SQLITE_IOERR_WRITE, false}}) {
        std::filesystem::remove_all(_dir.Path());
        std::filesystem::create_directories(_dir.Path());
        {
            // Before the open: a file keeps the VFS it was opened through.
            Testing::FaultVfs vfs;
            auto store = Open();
            ASSERT_TRUE(StoreWin(*store));
            // The first write of the next commit fails.
            vfs.FailAt(1, c.Code);
            _log.Clear();
            EXPECT_EQ(StoreWin(*store), c.Stored) << c.Code;
            EXPECT_TRUE(vfs.Failed());
            // This session still has the win either way.
            EXPECT_EQ(store->GetInt("Level_Totalint"), 2);
            EXPECT_EQ(store->GetInt("Moneyint"), 20);
            EXPECT_EQ(store->Saves(), c.Stored);
            EXPECT_EQ(_log.Count("could not save 'Level_Totalint'"), c.Stored ? 0u : 1u) << c.Code;
        }
        auto reopened = Open();
        const int wins = c.Stored ? 2 : 1;
        EXPECT_EQ(reopened->GetInt("Level_Totalint"), wins) << c.Code;
        EXPECT_EQ(reopened->GetInt("Levelint"), wins) << c.Code;
        EXPECT_EQ(reopened->GetInt("Moneyint"), 10 * wins) << c.Code;
    }
}

TEST_F(PrefsBatch, NestedBatchesCommitOnceWithTheOutermost) {
    auto store = Open();
    auto other = Open();
    {
        auto outer = store->BeginBatch();
        store->SetInt("a", 1);
        {
            auto inner = store->BeginBatch();
            store->SetInt("b", 2);
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_EQ(store->GetInt("b"), 2) << "a batch reads its own changes";
    }
    EXPECT_EQ(other->GetInt("a"), 1);
    EXPECT_EQ(other->GetInt("b"), 2);
}

TEST_F(PrefsBatch, TwoStoresOnOneFileNeverWriteStaleValuesBack) {
    // The earlier one read everything at open; the later one wins a level after it.
    auto first = Open();
    first->SetInt("Level_Totalint", 60);
    first->SetInt("Moneyint", 1000);
    auto second = Open();
    ASSERT_TRUE(StoreWin(*second));
    EXPECT_EQ(first->GetInt("Level_Totalint"), 61) << "a read sees the other store's commit";
    ASSERT_TRUE(StoreWin(*first));
    ASSERT_TRUE(StoreWin(*second));
    // A single write is checked against the file too, not against a copy gone stale.
    first->SetInt("Moneyint", 1030);
    second->SetInt("Moneyint", 1000);
    first->SetInt("Moneyint", 1030);
    first.reset();
    second.reset();
    auto store = Open();
    EXPECT_EQ(store->GetInt("Level_Totalint"), 63);
    EXPECT_EQ(store->GetInt("Levelint"), 3);
    EXPECT_EQ(store->GetInt("Moneyint"), 1030);
}

TEST_F(PrefsBatch, EveryReadSeesTheLastCommitOfAnotherConnection) {
    // A bare connection, as a tool or another process writes, interleaved with the store's own writes
    // and with checkpoints that start the WAL over: a read never serves a value gone stale.
    auto store = Open();
    store->SetInt("mine", 0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    auto write = [other](int value) {
        const std::string sql = fmt::format(
            "INSERT INTO prefs(key, type, value) VALUES('theirs', 0, {}) "
            "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
            value);
        return sqlite3_exec(other, sql.c_str(), nullptr, nullptr, nullptr);
    };
    for (int round = 1; round <= 300; ++round) {
        ASSERT_EQ(write(round), SQLITE_OK);
        ASSERT_EQ(store->GetInt("theirs"), round) << "round " << round;
        ASSERT_EQ(store->GetInt("theirs"), round) << "round " << round << ", read again";
        store->SetInt("mine", round);
        if (round % 7 == 0) store->Checkpoint();
        if (round % 11 == 0) {
            ASSERT_EQ(sqlite3_wal_checkpoint_v2(other, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr),
                      SQLITE_OK);
        }
    }
    sqlite3_close(other);
    EXPECT_EQ(store->GetInt("mine"), 300);
}

TEST_F(PrefsBatch, ANearlyFullDiskTakesEveryWriteOfALongSession) {
    Testing::FaultVfs vfs;
    auto store = Open();
    store->SetInt("seed", 1);
    store->Checkpoint();
    // 1 MiB of room: each commit adds a page or more to the WAL, so without a checkpoint the room would be
    // gone after about 250 of them.
    vfs.LimitGrowth(1 << 20);
    constexpr int kWrites = 3000;
    for (int i = 0; i < kWrites; ++i) store->SetInt(fmt::format("key.{}", i % 20), i);
    EXPECT_TRUE(store->Saves());
    EXPECT_FALSE(_log.Contains("could not save"));
    store.reset();
    auto reopened = Open();
    for (int k = 0; k < 20; ++k) EXPECT_EQ(reopened->GetInt(fmt::format("key.{}", k)), kWrites - 20 + k);
}

}  // namespace
}  // namespace Engine
