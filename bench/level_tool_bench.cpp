// The level tool on generated boxes of 1,000 and 10,000 cubes: blockers from the geometry, the whole
// of validate and the model player's rating. Then a 1,000-cube level file read and made into its cubes
// (what playing it costs), the scene of its expansion compiled (what start-up pays: no file read), and
// the read alone for comparison.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene_io/Resources.h"
#include "engine/scene_io/SceneLibrary.h"
#include "game/levels/LevelExpander.h"
#include "game/levels/LevelGenerator.h"
#include "game/levels/LevelGraph.h"
#include "game/levels/LevelRating.h"
#include "game/puzzle/LevelBuilder.h"

namespace {

namespace fs = std::filesystem;
using namespace Zorel::Levels;

LevelData Box(int cubes) {
    auto size = cubes == 150    ? std::vector<int>{6, 5, 5}
                : cubes == 1000 ? std::vector<int>{10, 10, 10}
                                : std::vector<int>{25, 20, 20};
    GenerateOptions options;
    options.Size = size;
    options.Seed = 9;
    options.Name = "Bench";
    return Generate(options);
}

void BM_Blockers(benchmark::State& state) {
    auto level = Box(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ComputeBlockers(level));
    state.counters["cubes"] = static_cast<double>(level.Cubes.size());
}
BENCHMARK(BM_Blockers)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Validate(benchmark::State& state) {
    auto level = Box(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto problems = Validate(level, "bench.json", {});
        if (!problems.empty()) state.SkipWithError(problems.front().c_str());
        benchmark::DoNotOptimize(problems);
    }
}
BENCHMARK(BM_Validate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// `rate` of one level: each model player's 20 plays, with the graph's figures (target: under 50 ms for
// 1,000 cubes), on a solid box of the shipped levels' largest size and on bigger ones. The hasty
// player's taps grow with the square of the cubes on a box this tangled.
void BM_Rate(benchmark::State& state) {
    auto level = Box(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Rate(level, {.Seeds = 20}));
    auto r = Rate(level, {.Seeds = 20});
    state.counters["looking taps"] = r.Of(Player::Looking).Taps;
    state.counters["hasty taps"] = r.Of(Player::Hasty).Taps;
    state.counters["careful turns"] = r.Of(Player::Careful).Turns;
}
BENCHMARK(BM_Rate)->Arg(150)->Arg(1000)->Unit(benchmark::kMillisecond);

struct Content {
    fs::path dir = fs::temp_directory_path() / fmt::format("zorel_level_tool_bench_{}", ::getpid());
    Content() {
        fs::remove_all(dir);
        fs::create_directories(dir / "levels");
        WriteLevelFile(dir / "levels/big.json", Box(1000));
        std::ofstream(dir / "build.json") << R"({"scenes": ["game.json"]})";
        std::ofstream(dir / "game.json")
            << R"({"objects": [{"expand": "levels", "files": ["levels/big.json"]}]})";
    }
    ~Content() { fs::remove_all(dir); }
};

// What playing the level costs: its file read and its cubes made and woken below an inactive root.
void BM_ReadAndBuild1000(benchmark::State& state) {
    Content content;
    Engine::Runtime world;
    auto file = (content.dir / "levels/big.json").string();
    for (auto _ : state) {
        auto* root = Engine::GameObject::Create("Level");
        auto* builder = root->AddComponent<Zorel::LevelBuilder>();
        builder->File = file;
        builder->Build(ReadLevelFile(file, file));
        benchmark::DoNotOptimize(root->Children().size());
        state.PauseTiming();
        Engine::Object::Destroy(root);
        world.Frame(1.0 / 60.0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadAndBuild1000)->Unit(benchmark::kMillisecond);

void BM_LoadSceneOf1000(benchmark::State& state) {
    Content content;
    Engine::Runtime world;
    Engine::Resources::SetContentRoot(content.dir);
    for (auto _ : state) {
        Engine::SceneLibrary library(content.dir);
        benchmark::DoNotOptimize(library.SceneCount());
    }
}
BENCHMARK(BM_LoadSceneOf1000)->Unit(benchmark::kMillisecond);

void BM_ReadOnly1000(benchmark::State& state) {
    Content content;
    auto file = (content.dir / "levels/big.json").string();
    for (auto _ : state) benchmark::DoNotOptimize(ReadLevelFile(file, file));
}
BENCHMARK(BM_ReadOnly1000)->Unit(benchmark::kMillisecond);

}  // namespace
