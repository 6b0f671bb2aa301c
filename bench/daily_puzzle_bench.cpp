// The daily puzzle is made when the game scene loads on it: the day's draws, each generated and rated by
// the model player until one fits the band. This is what that load pays, over days that need one draw
// and days that need several.
#include <benchmark/benchmark.h>

#include "game/puzzle/DailyPuzzle.h"

namespace {

void BM_DailyLevelForADay(benchmark::State& state) {
    // A year of days from June 2026, round and round.
    int n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Zorel::DailyPuzzle::LevelFor(20'605 + n++ % 365));
}
BENCHMARK(BM_DailyLevelForADay)->Unit(benchmark::kMillisecond);

}  // namespace
