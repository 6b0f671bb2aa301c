// Loading a big level as the game does: the game scene's level expansion of one generated box of cubes,
// from the scene library through the load to the level switched on (its cubes awake; their first frame,
// which needs the game controller, is not counted). Reports the
// heap the level holds per cube above a one-cube level's (glibc's count of bytes in use).
//   - LoadLevel: the load alone;
//   - LoadLevelFramed: the same, then the level's camera rig switched on and the level framed on a
//     390x844 phone as its first frame does (the start pose chosen and fitted): the framing's share is
//     the difference.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/scene_io/SceneLibrary.h"
#if __has_include("engine/scene_io/Resources.h")
#include "engine/scene_io/Resources.h"
#else
#include "engine/core/Resources.h"
#endif
#include "game/levels/LevelData.h"
#include "game/levels/LevelGenerator.h"
#include "game/levels/LevelGraph.h"
#include "game/puzzle/CameraFraming.h"

namespace {

namespace fs = std::filesystem;
using namespace Zorel::Levels;

// A content folder whose one scene expands one level file of x*y*z cubes.
struct Content {
    fs::path dir;
    explicit Content(int x, int y, int z) {
        dir = fs::temp_directory_path() /
              ("zorel_level_load_bench_" + std::to_string(::getpid()) + "_" + std::to_string(x * y * z));
        fs::remove_all(dir);
        fs::create_directories(dir / "levels");
        fs::create_directories(dir / "scenes");
        std::ofstream(dir / "build.json") << R"({"scenes": ["scenes/game.json"]})";
        std::ofstream(dir / "scenes/game.json")
            << R"({"name": "Game", "objects": [{"expand": "levels", "files": ["levels/big.json"]}]})";
        GenerateOptions options;
        options.Size = {x, y, z};
        options.Seed = 9;
        options.Name = "Bench";
        auto level = Generate(options);
        auto blockers = ComputeBlockers(level);
        for (std::size_t i = 0; i < level.Cubes.size(); ++i) level.Cubes[i].Blockers = blockers[i];
        WriteLevelFile(dir / "levels/big.json", level);
    }
    ~Content() { fs::remove_all(dir); }
};

std::size_t HeapInUse() {
    auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// One game world on the content, the level loaded and played for a frame; the heap it holds then.
std::size_t LoadAndPlay(const Content& content, bool framed) {
    std::size_t before = HeapInUse();
    Engine::Runtime rt;
    Engine::Resources::SetContentRoot(content.dir);
    auto library = std::make_unique<Engine::SceneLibrary>(content.dir);
    rt.SetSceneSource(library.get());
    rt.LoadSceneNow(0);
    rt.FindByPath("Levels/Level 1")->SetActive(true);
    if (framed) {
        Engine::Screen::SetSize(390 * 3, 844 * 3);
        Engine::Screen::SetPixelRatio(3.0f);
        auto* rig = rt.FindByPath("Cameras/Camera 1");
        rig->SetActive(true);
        rig->GetComponent<Zorel::CameraFraming>()->ResetView();
    }
    std::size_t held = HeapInUse() - before;
    return held;
}

void LoadLevel(benchmark::State& state, bool framed) {
    Engine::LogCapture quiet;
    int side = static_cast<int>(state.range(0));
    int depth = static_cast<int>(state.range(1));
    Content content(side, side, depth);
    Content one(1, 1, 1);
    std::size_t cubes = static_cast<std::size_t>(state.range(0) * state.range(0) * state.range(1));
    std::size_t held = 0;
    for (auto _ : state) held = LoadAndPlay(content, framed);
    std::size_t empty = LoadAndPlay(one, framed);
    state.counters["cubes"] = static_cast<double>(cubes);
    state.counters["MB"] = static_cast<double>(held) / 1e6;
    state.counters["bytes_per_cube"] = static_cast<double>(held - empty) / static_cast<double>(cubes - 1);
}
void BM_LoadLevel(benchmark::State& state) {
    LoadLevel(state, false);
}
BENCHMARK(BM_LoadLevel)->Args({25, 16})->Args({40, 40})->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadLevelFramed(benchmark::State& state) {
    LoadLevel(state, true);
}
BENCHMARK(BM_LoadLevelFramed)->Args({25, 16})->Args({40, 40})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
