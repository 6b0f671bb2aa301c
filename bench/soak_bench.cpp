// Soak: thousands of levels played headless in one world, as a long session plays them (the start tap,
// a free cube at a time, the win, the continue button), with the preferences on a real file. Resident
// memory is sampled at a tenth of the run and at its end; it should stay flat (under 5% growth from
// level 1,000 to level 10,000). Not a timed test: the figures are for reading.
//   build/release/bench/soak_bench [--benchmark_filter=/2000]   (the argument is the number of levels)
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/game_app/GameApp.h"
#include "engine/core/Log.h"
#include "engine/host/InputScriptCommands.h"
#include "engine/host/ScriptRunner.h"
#include "engine/host/UIScriptCommands.h"
#include "engine/platform/Headless.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/puzzle/PlayCommands.h"
#include "game/save/SaveController.h"

namespace {

// Bytes the heap has handed out and not had back: tells live data from the allocator's own keeping.
double HeapInUseMegabytes() {
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_SoakLevels(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    Engine::Log::SetConsole(false);
    const auto folder = std::filesystem::temp_directory_path() / ("zorel-soak-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    for (auto _ : state) {
        double early = 0, end = 0, heapEarly = 0, heapEnd = 0;
        {
            Zorel::App::GameApp app(std::make_unique<Engine::Platform::Headless>());
            Zorel::App::GameParts parts;
            parts.Content = ZOREL_CONTENT_DIR;
            parts.Seed = 7;
            parts.Store = Engine::PreferenceStore::Open(folder / "prefs.db");
            if (auto error = app.Start(std::move(parts))) {
                state.SkipWithError(error->c_str());
                return;
            }
            Engine::ScriptRunner runner(app.World(), 1.0 / 60.0);
            Zorel::AddPlayCommands(runner);
            Engine::UI::AddUIScriptCommands(runner);
            Engine::AddInputScriptCommands(runner);
            runner.Execute("frames 2");
            // After autoplay come the last cube's slide and the pause before the win; the check of the
            // win line also empties the script's record of log lines, kept from one check to the next.
            for (int level = 1; level <= levels; ++level) {
                for (const char* line : {"start", "autoplay", "wait 4", "expect-log SDKEventController.Win",
                                         "click //ContinueButton", "wait 2.5"}) {
                    if (auto error = runner.Execute(line)) {
                        state.SkipWithError(("level " + std::to_string(level) + ": " + *error).c_str());
                        return;
                    }
                }
                if (level == levels / 10) {
                    early = ResidentMegabytes();
                    heapEarly = HeapInUseMegabytes();
                }
            }
            end = ResidentMegabytes();
            heapEnd = HeapInUseMegabytes();
            state.counters["levels_won"] = Zorel::SaveController::LevelTotal() - 1;
        }
        state.counters["rss_mb_at_tenth"] = early;
        state.counters["rss_mb_at_end"] = end;
        state.counters["growth_pct"] = early > 0 ? 100.0 * (end - early) / early : 0.0;
        state.counters["heap_mb_at_tenth"] = heapEarly;
        state.counters["heap_mb_at_end"] = heapEnd;
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SoakLevels)->Arg(2000)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
