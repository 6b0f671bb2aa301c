// The frame loop's cost per idle component, and the heap allocations of a steady idle frame; the same
// for the playing game's frame in its window (SDL's offscreen driver without a display), drawing included,
// still and under a drag; and a drag frame's cost in a world of many objects with one drag receiver.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/BenchGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace {

std::atomic<std::size_t> gAllocations{0};

}  // namespace

// Counting every allocation of the process: an idle frame should make none.
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// Overrides Update and LateUpdate but does nothing: the cost measured is the loop's own.
class Idle : public Engine::Component {
  protected:
    void Update() override { benchmark::DoNotOptimize(this); }
    void LateUpdate() override { benchmark::DoNotOptimize(this); }
};

// Overrides nothing: the loop drops it from its per-frame lists after the first frame.
class Passive : public Engine::Component {};

template <class T>
void FrameWithComponents(benchmark::State& state) {
    Engine::Runtime rt;
    const auto count = static_cast<int>(state.range(0));
    // Ten components per object, like a dense level of cubes with a few behaviours each.
    for (int i = 0; i < count / 10; ++i) {
        auto* go = Engine::GameObject::Create("Object");
        for (int c = 0; c < 10; ++c) go->AddComponent<T>();
    }
    for (int i = 0; i < 3; ++i) rt.Frame(1.0 / 60);  // past Start and the first-frame pruning

    std::size_t before = gAllocations.load();
    for (auto _ : state) rt.Frame(1.0 / 60);
    std::size_t allocations = gAllocations.load() - before;

    // Seconds per component and frame (printed with an SI prefix: "2n" is 2 ns).
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_FrameIdleComponents(benchmark::State& state) {
    FrameWithComponents<Idle>(state);
}
void BM_FramePassiveComponents(benchmark::State& state) {
    FrameWithComponents<Passive>(state);
}

// The first level, started, in the 720x1280 window: the HUD, the tutorial hint and three cubes.
void BM_WindowedGameFrame(benchmark::State& state) {
    Zorel::Bench::Game game(ZOREL_CONTENT_DIR, 1);
    game.Start();
    for (int i = 0; i < 30; ++i) game.rt.Frame(Zorel::Bench::DT);
    std::size_t before = gAllocations.load();
    for (auto _ : state) game.rt.Frame(Zorel::Bench::DT);
    std::size_t allocations = gAllocations.load() - before;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["ui_quads"] = static_cast<double>(Zorel::Bench::Window().LastStats().UiQuads);
}

/// Holds a pointer down past the tap slop; then each Move(), fed before a frame, drags it back or forth.
struct HeldDrag {
    glm::vec2 At{360.0f, 640.0f};
    float Step = 6.0f;
    void Begin() {
        Engine::Input::PointerDown(0, At);
        At.x += 40.0f;
        Engine::Input::PointerMove(0, At);
    }
    void Move() {
        Step = -Step;
        At.x += Step;
        Engine::Input::PointerMove(0, At);
    }
};

// The same level, its arrangement turned by a drag every frame.
void BM_WindowedGameDragFrame(benchmark::State& state) {
    Zorel::Bench::Game game(ZOREL_CONTENT_DIR, 1);
    game.Start();
    for (int i = 0; i < 30; ++i) game.rt.Frame(Zorel::Bench::DT);
    HeldDrag drag;
    drag.Begin();
    for (int i = 0; i < 30; ++i) {
        drag.Move();
        game.rt.Frame(Zorel::Bench::DT);
    }
    std::size_t before = gAllocations.load();
    for (auto _ : state) {
        drag.Move();
        game.rt.Frame(Zorel::Bench::DT);
    }
    std::size_t allocations = gAllocations.load() - before;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    Engine::Input::PointerUp(0, drag.At);
}

class DragTarget : public Engine::Component {
  public:
    glm::vec2 Total{0.0f};
};

// A drag frame in a world of `range(0)` objects of ten passive components each, one of them a drag
// receiver: what a drag costs beyond an idle frame grows with the world when routing walks it.
void BM_DragFrameAmongObjects(benchmark::State& state) {
    Engine::Runtime rt;
    Engine::Input::Install(rt);
    Engine::DragReceivers::Register<DragTarget>([](DragTarget& t, glm::vec2 d) { t.Total += d; });
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* go = Engine::GameObject::Create("Object");
        for (int c = 0; c < 10; ++c) go->AddComponent<Passive>();
    }
    auto* target = Engine::GameObject::Create("Target")->AddComponent<DragTarget>();
    HeldDrag drag;
    drag.Begin();
    for (int i = 0; i < 3; ++i) {
        drag.Move();
        rt.Frame(1.0 / 60);
    }
    std::size_t before = gAllocations.load();
    for (auto _ : state) {
        drag.Move();
        rt.Frame(1.0 / 60);
    }
    std::size_t allocations = gAllocations.load() - before;
    benchmark::DoNotOptimize(target->Total);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_WindowedGameFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowedGameDragFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DragFrameAmongObjects)->Arg(1000)->Arg(10000);
BENCHMARK(BM_FrameIdleComponents)->Arg(1000)->Arg(10000);
BENCHMARK(BM_FramePassiveComponents)->Arg(1000)->Arg(10000);

}  // namespace
