// PreferenceStore durability: a process killed with SIGKILL mid-write loses no completed write, and the
// WAL stays bounded and is folded into the main file by Checkpoint() and on close.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TempDir.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Each test's folder: fresh, and gone with the test.
class TempDir : public Testing::TempDir {
  public:
    TempDir() : Testing::TempDir("prefs-durability") {}
};

fs::path Wal(const fs::path& file) {
    return fs::path(file.string() + "-wal");
}

std::uintmax_t SizeOrZero(const fs::path& file) {
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

bool ReadFull(int fd, void* data, std::size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        ssize_t got = read(fd, bytes, size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

std::string Key(int i) {
    return fmt::format("key.{}", i);
}
std::int32_t ValueOf(int i) {
    return i * 7 + 3;
}

// Far enough to cross several background checkpoint requests and a writer-side checkpoint.
constexpr int kKillAfter = 2500;

TEST(PrefsCrash, SigkillMidWriteLoopLosesNoReportedWrite) {
    TempDir dir;
    const fs::path file = dir.Path() / "prefs.db";
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        Log::SetConsole(false);
        auto store = PreferenceStore::Open(file);
        if (store->File().empty()) _exit(2);
        for (int i = 0; i < 10 * kKillAfter; ++i) {
            store->SetInt(Key(i), ValueOf(i));
            store->SetString("last", Key(i));  // one key rewritten every time, too
            if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(3);
        }
        _exit(4);  // never killed: the parent failed
    }
    close(pipeFds[1]);
    int reported = -1;
    for (int i; reported + 1 < kKillAfter && ReadFull(pipeFds[0], &i, sizeof i);) reported = i;
    kill(child, SIGKILL);
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "child exited early with status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    ASSERT_EQ(reported + 1, kKillAfter);

    LogCapture log;
    auto store = PreferenceStore::Open(file);
    ASSERT_EQ(store->File(), file);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().Text;
    for (int i = 0; i <= reported; ++i) ASSERT_EQ(store->GetInt(Key(i)), ValueOf(i)) << Key(i);
    // The child ran on until the signal landed; what it got done must be an untorn prefix of the loop.
    int highest = -1;
    std::size_t keys = 0;
    for (const auto& entry : store->Entries()) {
        if (entry.Key == "last") continue;
        const int i = std::stoi(entry.Key.substr(4));
        EXPECT_EQ(entry.Int, ValueOf(i)) << entry.Key;
        highest = std::max(highest, i);
        ++keys;
    }
    EXPECT_EQ(keys, static_cast<std::size_t>(highest) + 1);
    const std::string last = store->GetString("last");
    EXPECT_TRUE(last == Key(highest) || last == Key(highest - 1)) << last << " with highest " << highest;
}

TEST(PrefsWal, LongWriteBurstKeepsTheWalBounded) {
    TempDir dir;
    const fs::path file = dir.Path() / "prefs.db";
    auto store = PreferenceStore::Open(file);
    // Unchecked, this burst would leave a WAL of about 50 MiB (one 4 KiB page per commit).
    constexpr int kWrites = 12000;
    std::uintmax_t largest = 0;
    for (int i = 0; i < kWrites; ++i) {
        store->SetInt(Key(i % 100), i);
        if (i % 50 == 0) largest = std::max(largest, SizeOrZero(Wal(file)));
    }
    EXPECT_LT(largest, 10u << 20);
    store->Checkpoint();
    EXPECT_EQ(SizeOrZero(Wal(file)), 0u);
    store->SetInt("after checkpoint", 1);
    store.reset();
    store = PreferenceStore::Open(file);
    for (int k = 0; k < 100; ++k) EXPECT_EQ(store->GetInt(Key(k)), kWrites - 100 + k);
    EXPECT_EQ(store->GetInt("after checkpoint"), 1);
}

TEST(PrefsWal, CheckpointSoonLeavesASmallWalAndFoldsALargeOneInAtOnce) {
    TempDir dir;
    const fs::path file = dir.Path() / "prefs.db";
    auto store = PreferenceStore::Open(file);
    store->SetInt(Key(0), 0);
    store->CheckpointSoon();
    EXPECT_GT(SizeOrZero(Wal(file)), 0u) << "a WAL of one commit was folded in";
    // A commit a page: 70 of them are past the 256 KiB from which no background pass is waited for.
    for (int i = 1; i < 70; ++i) store->SetInt(Key(i), ValueOf(i));
    ASSERT_GE(SizeOrZero(Wal(file)), 256u << 10);
    store->CheckpointSoon();
    EXPECT_EQ(SizeOrZero(Wal(file)), 0u);
    // Only the main file travels: the folded commits are in it.
    const fs::path copy = dir.Path() / "copy" / "prefs.db";
    fs::create_directories(copy.parent_path());
    fs::copy_file(file, copy);
    auto copied = PreferenceStore::Open(copy);
    for (int i = 1; i < 70; ++i) EXPECT_EQ(copied->GetInt(Key(i)), ValueOf(i));
}

TEST(PrefsWal, ClosingLeavesEverythingInTheMainFile) {
    TempDir dir;
    const fs::path file = dir.Path() / "prefs.db";
    {
        auto store = PreferenceStore::Open(file);
        for (int i = 0; i < 700; ++i) store->SetInt(Key(i), ValueOf(i));
        store->DeleteKey(Key(0));
    }
    // Only the main file travels: nothing may still be waiting in a side file.
    const fs::path copy = dir.Path() / "copy" / "prefs.db";
    fs::create_directories(copy.parent_path());
    fs::copy_file(file, copy);
    auto store = PreferenceStore::Open(copy);
    EXPECT_FALSE(store->HasKey(Key(0)));
    for (int i = 1; i < 700; ++i) ASSERT_EQ(store->GetInt(Key(i)), ValueOf(i));
}

}  // namespace
}  // namespace Engine
