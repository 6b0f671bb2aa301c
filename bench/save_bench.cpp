// Typed preference store costs against the engine's bare preference write, on one file-backed store in
// the same run: Save/Load of 32-bit and 64-bit integers over eight keys, and a 10-field object round trip.
// Targets: Load<int> under 150 ns; Save<int> within 1.5x of Preferences::SetInt.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <boost/describe.hpp>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "game/save/ZorelSave.h"

namespace {

namespace fs = std::filesystem;
using Zorel::Save::ZorelSave;

// A mix of integer, floating-point, bool, string and vector members, so one round trip covers
// several kinds of conversion, not just one.
struct Profile {
    int Level = 12;
    int Money = 3400;
    float Volume = 0.8f;
    double PlayTime = 5231.25;
    bool Haptic = true;
    bool Sound = false;
    std::string Name = "Player One";
    std::string Country = "NZ";
    std::vector<int> Stars = {3, 2, 3, 1, 0, 3};
    long long LastSeen = 1766400000;
};
// Boost.Describe exposes only the members listed here, so a field added to the struct must be
// added to this list as well. The empty parentheses say there are no base classes.
BOOST_DESCRIBE_STRUCT(Profile, (),
                      (Level, Money, Volume, PlayTime, Haptic, Sound, Name, Country, Stars, LastSeen))

const std::array<std::string, 8> KEYS = {"Level",      "Money",     "Stars",     "Gems",
                                         "LevelTotal", "BestScore", "Continues", "DailyBonus"};

/// One file-backed store for the whole run, installed as the engine's preferences.
class BenchStore {
  public:
    BenchStore() : _dir(fs::temp_directory_path() / ("zorel-save-bench-" + std::to_string(getpid()))) {
        Engine::Log::SetConsole(false);
        // The process id keeps concurrent runs apart, but ids get reused, so leftovers are
        // cleared. The directory must exist before the store file is opened in it.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        _world = std::make_unique<Engine::Runtime>();
        Engine::Preferences::SetStore(Engine::PreferenceStore::Open(_dir / "prefs.db"));
    }
    ~BenchStore() {
        // The runtime goes before the directory holding the database is deleted. The error_code
        // overload reports a failed delete without throwing, since an exception leaving a
        // destructor would end the process.
        _world.reset();
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

  private:
    fs::path _dir;
    std::unique_ptr<Engine::Runtime> _world;
};

// Built on the first call and kept until exit, so entries written by one benchmark are still there
// for the next. Each benchmark calls it before its loop to keep the opening out of the time.
BenchStore& Store() {
    static BenchStore store;
    return store;
}

void BM_EnginePreferencesSetInt(benchmark::State& state) {
    Store();
    // The same entry names Save<int> writes, so both pay for the same keys.
    std::array<std::string, 8> entries;
    for (std::size_t i = 0; i < KEYS.size(); ++i) entries[i] = KEYS[i] + "int";
    int value = 0;
    for (auto _ : state) {
        ++value;
        // The mask stands in for a modulo and relies on there being exactly eight keys: value 7
        // uses index 7, value 8 wraps to 0. Within a run a key gets a number 8 higher each time,
        // never a repeat.
        Engine::Preferences::SetInt(entries[value & 7], value);
    }
}
BENCHMARK(BM_EnginePreferencesSetInt);

void BM_SaveInt(benchmark::State& state) {
    Store();
    int value = 0;
    for (auto _ : state) {
        ++value;
        ZorelSave::Save(KEYS[value & 7], value);
    }
}
BENCHMARK(BM_SaveInt);

void BM_LoadInt(benchmark::State& state) {
    Store();
    // Fills all eight keys so that the timed loads find stored entries.
    for (std::size_t i = 0; i < KEYS.size(); ++i) ZorelSave::Save(KEYS[i], static_cast<int>(i));
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(ZorelSave::Load<int>(KEYS[i++ & 7], -1));
}
BENCHMARK(BM_LoadInt);

void BM_SaveLongLong(benchmark::State& state) {
    Store();
    // Too large for 32 bits, with every byte non-zero.
    long long value = 0x0102030405060708LL;
    for (auto _ : state) {
        ++value;
        ZorelSave::Save(KEYS[value & 7], value);
    }
}
BENCHMARK(BM_SaveLongLong);

void BM_LoadLongLong(benchmark::State& state) {
    Store();
    // The cast comes before the minus because negating the unsigned index would wrap. Index 7
    // stores -7000021.
    for (std::size_t i = 0; i < KEYS.size(); ++i)
        ZorelSave::Save(KEYS[i], -static_cast<long long>(i) * 1000003);
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(ZorelSave::Load<long long>(KEYS[i++ & 7], -1LL));
}
BENCHMARK(BM_LoadLongLong);

void BM_ObjectRoundTrip(benchmark::State& state) {
    Store();
    Profile profile;
    for (auto _ : state) {
        // Changes the object before each save, starting at 13, so no pass writes the same content
        // as the one before.
        ++profile.Level;
        ZorelSave::Save("Profile", profile);
        benchmark::DoNotOptimize(ZorelSave::Load<Profile>("Profile"));
    }
}
BENCHMARK(BM_ObjectRoundTrip);

}  // namespace
