// A 1,000-cube level: an idle frame, a frame with 100 cubes sliding, a tap on a cube with 10 blockers,
// and a reload of the game scene; and the hint's choice on a 10,000-cube level. The levels are blocks
// (20 x 10 x 5, and 40 x 10 x 25) whose cubes all leave along +x, so a cube has as many blockers as
// cubes ahead of it in its row.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/gfx/CameraProjection.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene_io/Resources.h"
#include "engine/scene_io/SceneLibrary.h"
#include "game/puzzle/CubeMove.h"
#include "game/puzzle/GameController.h"
#include "game/puzzle/Hint.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int NX = 20, NY = 10, NZ = 5;
constexpr double DT = 1.0 / 60.0;

// Where the camera looks from: none active, or over the block's leaving face (+x), or at its far side.
enum class View { None, Front, Back };

json CameraEntry(int nx, int ny, int nz, View view) {
    if (view == View::None)
        return {{"name", "Camera"}, {"active", false}, {"components", {{{"type", "Camera"}}}}};
    // Front: from above and to the side of the leaving face, looking at the block's middle. Back: straight
    // at the far face, where no face of a leaving cube is turned to the eye.
    bool front = view == View::Front;
    float cx = static_cast<float>(nx - 1) * 0.5f, cy = static_cast<float>(ny - 1) * 0.5f,
          cz = static_cast<float>(nz - 1) * 0.5f;
    float dx = front ? 70.0f : -80.0f, dy = front ? 40.0f : 0.0f, dz = front ? -50.0f : 0.0f;
    float yaw = std::atan2(-dx, -dz) * 180.0f / 3.14159265f;
    float pitch = std::atan2(dy, std::hypot(dx, dz)) * 180.0f / 3.14159265f;
    return {{"name", "Camera"},
            {"position", {cx + dx, cy + dy, cz + dz}},
            {"rotation", {{"euler", {pitch, yaw, 0.0f}}}},
            {"components", {{{"type", "Camera"}}}}};
}

std::string CubeName(int x, int y, int z) {
    return fmt::format("Cube {}-{}-{}", x, y, z);
}

fs::path WriteContent(int nx, int ny, int nz, View view = View::None) {
    auto dir = fs::temp_directory_path() / fmt::format("zorel_level_bench_{}_{}", ::getpid(), nx * ny * nz);
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "assets/Materials");
    std::ofstream(dir / "assets/Materials/Grey.json")
        << R"({"type": "Material", "fields": {"Color": [0.5, 0.5, 0.5, 1]}})";
    std::ofstream(dir / "build.json") << R"({"scenes": ["scenes/boot.json", "scenes/game.json"]})";
    std::ofstream(dir / "scenes/boot.json") << R"({"name": "Boot", "objects": []})";

    json cubes = json::array();
    for (int x = 0; x < nx; ++x)
        for (int y = 0; y < ny; ++y)
            for (int z = 0; z < nz; ++z) {
                json blockers = json::array();
                for (int ahead = x + 1; ahead < nx; ++ahead)
                    blockers.push_back(
                        {{"object", "Levels/Big/" + CubeName(ahead, y, z)}, {"component", "CubeMove"}});
                cubes.push_back(
                    {{"name", CubeName(x, y, z)},
                     {"position", {x, y, z}},
                     {"components",
                      {{{"type", "CubeMove"}, {"fields", {{"rot", {1, 0, 0}}, {"inCubes", blockers}}}}}},
                     {"children", {{{"name", "Mesh"}, {"components", {{{"type", "MeshRenderer"}}}}}}}});
            }
    json sound = {{{"type", "AudioSource"}, {"fields", {{"Clip", "s.wav"}}}}};
    json scene = {
        {"name", "Game"},
        {"objects",
         {{{"name", "GameController"},
           {"components",
            {{{"type", "GameController"},
              {"fields",
               {{"level",
                 {{{"Name", "Big"},
                   {"Obj", {{"object", "Levels/Big"}}},
                   {"CameraObj", {{"object", "Camera"}}}}}},
                {"cubeMaterials", {{{"asset", "Materials/Grey"}}}},
                {"successSound", {{"object", "Sound"}, {"component", "AudioSource"}}},
                {"alertSound", {{"object", "Sound"}, {"component", "AudioSource"}}},
                {"winSound", {{"object", "Sound"}, {"component", "AudioSource"}}},
                {"soundOpenImage", {{"object", "Camera"}}},
                {"soundCloseImage", {{"object", "Sound"}}}}}}}}},
          {{"name", "Sound"}, {"components", sound}},
          CameraEntry(nx, ny, nz, view),
          {{"name", "Levels"}, {"children", {{{"name", "Big"}, {"active", false}, {"children", cubes}}}}}}}};
    std::ofstream(dir / "scenes/game.json") << scene.dump();
    return dir;
}

// One game on the generated content, playing level 2 (not the tutorial level), with its cubes registered.
struct Game {
    Engine::LogCapture quiet;
    Engine::Runtime rt;
    fs::path content;
    Engine::SceneLibrary scenes;

    explicit Game(int nx = NX, int ny = NY, int nz = NZ, View view = View::None)
        : content(WriteContent(nx, ny, nz, view)),
          scenes((Engine::Resources::SetContentRoot(content), content)) {
        Engine::Preferences::SetInt("Level_Totalint", 2);
        rt.SetSceneSource(&scenes);
        Reload();
    }
    ~Game() { fs::remove_all(content); }
    void Reload() {
        rt.LoadSceneNow(1);
        rt.Frame(DT);  // the cubes' first frame: they register and take their colour
    }
    CubeMove* Cube(int x, int y, int z) {
        return rt.FindByPath("Levels/Big/" + CubeName(x, y, z))->GetComponent<CubeMove>();
    }
    // The two front cubes of 50 rows: 100 cubes sliding at once.
    void Start100Slides() {
        for (int y = 0; y < NY; ++y)
            for (int z = 0; z < NZ; ++z) {
                Cube(NX - 1, y, z)->Select();
                Cube(NX - 2, y, z)->Select();
            }
    }
};

void BM_IdleFrame(benchmark::State& state) {
    Game game;
    for (auto _ : state) game.rt.Frame(DT);
    state.counters["cubes"] =
        static_cast<double>(Engine::FindObjectOfType<Zorel::GameController>()->CubeList.size());
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

void BM_FrameWith100Sliding(benchmark::State& state) {
    Game game;
    game.Start100Slides();
    int frames = 0;
    for (auto _ : state) {
        game.rt.Frame(DT);
        if (++frames == 85) {  // before the slides end: every timed frame moves 100 cubes
            state.PauseTiming();
            game.Reload();
            game.Start100Slides();
            frames = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_FrameWith100Sliding)->Unit(benchmark::kMicrosecond);

// The tap judges the cube's 10 blockers: the first nine have begun to leave, the tenth has not.
void BM_TapWithTenBlockers(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        state.PauseTiming();
        game.Reload();
        for (int x = NX - 1; x > 10; --x) game.Cube(x, 0, 0)->IsComplete = true;
        auto* cube = game.Cube(9, 0, 0);
        state.ResumeTiming();
        cube->Select();
        benchmark::DoNotOptimize(cube);
    }
}
BENCHMARK(BM_TapWithTenBlockers)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_ReloadGameScene(benchmark::State& state) {
    Game game;
    for (auto _ : state) game.Reload();
}
BENCHMARK(BM_ReloadGameScene)->Unit(benchmark::kMillisecond);

// The hint's choice, in a frame (target: under 1 ms): the cubes register front row last, so the scan
// passes 9,750 blocked cubes before the first free one. Seen from the front, the first free cube is seen;
// from the back, none of the 250 is, and every one is looked at before the first is taken all the same.
// The hint keeps its lattice from one choice to the next. With `leaves`, one more cube has left before
// each choice, as between two hints in play (a cube of the back rows, which block no one), so the kept
// lattice has a cell to clear; with `fresh`, every choice is a level's first and makes the lattice.
void HintChoice(benchmark::State& state, View view, bool leaves = false, bool fresh = false) {
    Game game(40, 10, 25, view);
    auto& cubes = Engine::FindObjectOfType<Zorel::GameController>()->CubeList;
    auto* camera = Engine::ActiveCamera();
    glm::vec2 screen(static_cast<float>(Engine::Screen::Width()),
                     static_cast<float>(Engine::Screen::Height()));
    bool seen = false;
    Zorel::Hint hint;
    std::size_t left = 0;
    for (auto _ : state) {
        if (leaves && left < cubes.size() / 2) cubes[left++]->IsComplete = true;
        if (fresh) hint = Zorel::Hint();
        auto choice = hint.Choose(cubes, camera, screen);
        seen = choice.Seen;
        benchmark::DoNotOptimize(choice);
    }
    state.counters["cubes"] = static_cast<double>(cubes.size());
    state.counters["seen"] = seen ? 1.0 : 0.0;
}
void BM_HintChoice10000(benchmark::State& state) {
    HintChoice(state, View::Front);
}
BENCHMARK(BM_HintChoice10000)->Unit(benchmark::kMicrosecond);
void BM_HintChoice10000NoneSeen(benchmark::State& state) {
    HintChoice(state, View::Back);
}
BENCHMARK(BM_HintChoice10000NoneSeen)->Unit(benchmark::kMicrosecond);
void BM_HintChoice10000AfterALeave(benchmark::State& state) {
    HintChoice(state, View::Front, true);
}
// Fewer choices than half the cubes, so that a cube leaves before every one.
BENCHMARK(BM_HintChoice10000AfterALeave)->Unit(benchmark::kMicrosecond)->Iterations(2000);
void BM_HintChoice10000FirstOfALevel(benchmark::State& state) {
    HintChoice(state, View::Front, false, true);
}
BENCHMARK(BM_HintChoice10000FirstOfALevel)->Unit(benchmark::kMicrosecond);
// The scan alone, as the choice was before it looked at what is seen: the part of the cost that is not
// the lattice.
void BM_HintFirstFree10000(benchmark::State& state) {
    Game game(40, 10, 25);
    auto& cubes = Engine::FindObjectOfType<Zorel::GameController>()->CubeList;
    for (auto _ : state) benchmark::DoNotOptimize(Zorel::Hint::FirstFree(cubes));
}
BENCHMARK(BM_HintFirstFree10000)->Unit(benchmark::kMicrosecond);

}  // namespace
