// PreferenceStore costs: a Set against a bare SQLite upsert with the same pragmas (the store should stay
// within 1.5x of it), a Get from the in-memory map (under 100 ns), and the worst single write when writes
// come at game pace, where the store's background checkpoints should remove SQLite's periodic stall.
// The tight loops write far faster than any game, so they also include the store's writer-side
// checkpoint that bounds the WAL during such bursts.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Preferences.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class BenchDir {
  public:
    BenchDir() : _path(fs::temp_directory_path() / ("zorel-prefs-bench-" + std::to_string(getpid()))) {
        fs::remove_all(_path);
        fs::create_directories(_path);
    }
    ~BenchDir() {
        std::error_code ec;
        fs::remove_all(_path, ec);
    }
    fs::path File(const char* name) const { return _path / name; }

  private:
    fs::path _path;
};

const std::array<std::string, 4> kKeys = {"audio.volume", "video.brightness", "game.level", "game.score"};

/// The baseline: what any caller of SQLite would write by hand, autocheckpoint left at its default.
class BareUpsert {
  public:
    explicit BareUpsert(const fs::path& file) {
        sqlite3_open(file.c_str(), &_db);
        sqlite3_exec(_db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(_db,
                           "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &_upsert, nullptr);
    }
    ~BareUpsert() {
        sqlite3_finalize(_upsert);
        sqlite3_close_v2(_db);
    }
    void Set(const std::string& key, int value) {
        sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(_upsert, 2, value);
        if (sqlite3_step(_upsert) != SQLITE_DONE) std::abort();
        sqlite3_reset(_upsert);
    }

  private:
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
};

void BM_StoreSetInt(benchmark::State& state) {
    BenchDir dir;
    auto store = Engine::PreferenceStore::Open(dir.File("prefs.db"));
    int value = 0;
    for (auto _ : state) {
        store->SetInt(kKeys[static_cast<std::size_t>(value) % kKeys.size()], value);
        ++value;
    }
}
BENCHMARK(BM_StoreSetInt);

void BM_SqliteUpsert(benchmark::State& state) {
    BenchDir dir;
    BareUpsert bare(dir.File("bare.db"));
    int value = 0;
    for (auto _ : state) {
        bare.Set(kKeys[static_cast<std::size_t>(value) % kKeys.size()], value);
        ++value;
    }
}
BENCHMARK(BM_SqliteUpsert);

void BM_StoreGetInt(benchmark::State& state) {
    auto store = Engine::PreferenceStore::InMemory();
    for (std::size_t i = 0; i < kKeys.size(); ++i) store->SetInt(kKeys[i], static_cast<int>(i));
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt(kKeys[i++ % kKeys.size()]));
}
BENCHMARK(BM_StoreGetInt);

void BM_FacadeGetInt(benchmark::State& state) {
    BenchDir dir;
    Engine::Runtime world;
    auto& store = Engine::Preferences::SetStore(Engine::PreferenceStore::Open(dir.File("prefs.db")));
    for (std::size_t i = 0; i < kKeys.size(); ++i) store.SetInt(kKeys[i], static_cast<int>(i));
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Engine::Preferences::GetInt(kKeys[i++ % kKeys.size()]));
}
BENCHMARK(BM_FacadeGetInt);

/// Writes at a settings-menu pace, one every 10 ms: only the write is timed, and the pause between
/// writes is where a background checkpoint gets its work done. max_us is the worst single write; the
/// run is long enough to cross SQLite's automatic checkpoint (every 1000 pages) and two of ours.
template <class Write>
void Paced(benchmark::State& state, Write&& write) {
    double worstUs = 0;
    int value = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        write(kKeys[static_cast<std::size_t>(value) % kKeys.size()], value);
        const auto end = Clock::now();
        ++value;
        const std::chrono::duration<double> took = end - start;
        state.SetIterationTime(took.count());
        worstUs = std::max(worstUs, took.count() * 1e6);
        std::this_thread::sleep_until(end + std::chrono::milliseconds(10));
    }
    state.counters["max_us"] = worstUs;
}

void BM_StoreSetIntPaced(benchmark::State& state) {
    BenchDir dir;
    auto store = Engine::PreferenceStore::Open(dir.File("prefs.db"));
    Paced(state, [&](const std::string& key, int value) { store->SetInt(key, value); });
}
BENCHMARK(BM_StoreSetIntPaced)->UseManualTime()->Iterations(1100);

void BM_SqliteUpsertPaced(benchmark::State& state) {
    BenchDir dir;
    BareUpsert bare(dir.File("bare.db"));
    Paced(state, [&](const std::string& key, int value) { bare.Set(key, value); });
}
BENCHMARK(BM_SqliteUpsertPaced)->UseManualTime()->Iterations(1100);

}  // namespace
