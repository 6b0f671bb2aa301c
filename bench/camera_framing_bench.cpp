// The cost of fitting a level to the screen, which CameraFraming pays when a level starts and whenever
// the screen changes (a resized window, a turned phone), and of listing the screen for the layout seam:
//   - Frame/N: framing an arrangement of N cubes (a 10x10x10 block; a dense 20x20x25 block) in the start
//     view chosen for the screen among the start poses, as a level's start, a screen change and the
//     reset pay it;
//   - FrameSlab/N/inPlay: the same for a flat arrangement, which a tall phone shows in a steeper pose,
//     with its cubes free cubes in play (1) or not (0): a pose is taken only when it hides none of the
//     free cubes the authored one shows, which their sight lines tell;
//   - FrameAuthoredPose/N: the same in the authored pose alone;
//   - Reframe/N: framing again on the same screen in the pose chosen, as each frame of a sliding play
//     area pays it;
//   - Layout/N: the layout command's list for the same arrangement (N cube boxes, no UI).
// Headless: neither needs a renderer.
#include <benchmark/benchmark.h>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/CameraProjection.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/ScreenBounds.h"
#include "game/puzzle/CameraFraming.h"
#include "game/puzzle/CubeMove.h"

namespace {

struct Scene {
    Engine::Runtime rt;
    Engine::GameObject* arrangement = nullptr;
    Engine::Camera* camera = nullptr;
    Zorel::CameraFraming* framing = nullptr;

    // `slab`: a flat arrangement (20x2x25, 50x4x50) in place of the block, which a tall phone shows in
    // another pose; `inPlay`: every cube a free cube in play, so that a pose is also checked for hiding
    // none of them.
    explicit Scene(int count, bool slab = false, bool inPlay = false) {
        Engine::Screen::SetSize(390 * 3, 844 * 3);
        Engine::Screen::SetPixelRatio(3.0f);
        arrangement = Engine::GameObject::Create("Level");
        bool small = count == 1000;
        glm::ivec3 size = slab ? (small ? glm::ivec3(20, 2, 25) : glm::ivec3(50, 4, 50))
                               : (small ? glm::ivec3(10, 10, 10) : glm::ivec3(20, 20, 25));
        for (int x = 0; x < size.x; ++x)
            for (int y = 0; y < size.y; ++y)
                for (int z = 0; z < size.z; ++z) {
                    auto* cube = Engine::GameObject::Create("Cube", arrangement);
                    cube->GetTransform().SetLocalPosition(glm::vec3(x, y, z) - glm::vec3(size) * 0.5f);
                    Engine::GameObject::Create("Mesh", cube)->AddComponent<Engine::MeshRenderer>();
                    if (inPlay) cube->AddComponent<CubeMove>();
                }
        auto* rig = Engine::GameObject::Create("Camera");
        camera = rig->AddComponent<Engine::Camera>();
        framing = rig->AddComponent<Zorel::CameraFraming>();
        framing->arrangement = arrangement;
    }
};

void BM_Frame(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.framing->ResetView();
}
BENCHMARK(BM_Frame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A slab's start view, its cubes in play or not (the second argument).
void BM_FrameSlab(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), true, state.range(1) != 0);
    for (auto _ : state) scene.framing->ResetView();
}
BENCHMARK(BM_FrameSlab)->ArgsProduct({{1000, 10000}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_Reframe(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    scene.framing->Frame();
    for (auto _ : state) scene.framing->Frame();
}
BENCHMARK(BM_Reframe)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same with the start view's choice off: the one authored pose fitted, as every screen had it.
void BM_FrameAuthoredPose(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    scene.framing->ChooseStartView = false;
    for (auto _ : state) scene.framing->ResetView();
}
BENCHMARK(BM_FrameAuthoredPose)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Layout(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    scene.framing->Frame();
    glm::vec2 size(static_cast<float>(Engine::Screen::Width()), static_cast<float>(Engine::Screen::Height()));
    // As the layout list makes them: one projection for the list, a box a cube.
    for (auto _ : state) {
        Engine::ScreenProjection projection(*scene.camera, size);
        for (std::size_t i = 0; i < scene.arrangement->ChildCount(); ++i)
            benchmark::DoNotOptimize(Engine::ScreenBoundsOf(projection, *scene.arrangement->Child(i)));
    }
}
BENCHMARK(BM_Layout)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
