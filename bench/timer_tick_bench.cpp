// The countdown service's tick with many live timers: half one-time timers far from running out, half
// every-second timers whose action runs at each tick.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/services/TimeController.h"

namespace {

class Owner : public Engine::Component {};

void TimerTick(benchmark::State& state) {
    Engine::Runtime rt;
    auto* owner = Engine::GameObject::Create("Owner")->AddComponent<Owner>();
    auto* controller = Zorel::TimeController::Instance();
    const auto count = static_cast<int>(state.range(0));
    long calls = 0;
    for (int i = 0; i < count; ++i) {
        bool every = i % 2 == 1;
        controller->AddTime(std::make_shared<Zorel::TimeData>(
            owner, 1e9f, every ? [&calls] { ++calls; } : std::function<void()>{}, every));
    }
    rt.Frame(2.0);  // a tick
    // With 2 s frames every other frame is a tick (a tick frame does not count down); the frame between
    // only subtracts from the countdown.
    for (auto _ : state) {
        rt.Frame(2.0);
        rt.Frame(2.0);
    }
    benchmark::DoNotOptimize(calls);
    state.counters["per_timer"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(TimerTick)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
