// Pool hand-out and release with half of the items in use: each step takes the free item released longest
// ago and releases the item taken longest ago (the in-use list's head), so both lists are exercised.
// Flat across pool sizes means O(1).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "game/pool/Pool.h"

namespace {

using Zorel::Pool::IPoolItemBase;
using Zorel::Pool::Pool;

void HandOutAndRelease(benchmark::State& state) {
    Engine::Runtime rt;
    auto* templates = Engine::GameObject::Create("Templates");
    templates->SetActive(false);
    auto* itemTemplate = Engine::GameObject::Create("Item", templates)->AddComponent<IPoolItemBase>();
    auto* pool = Engine::GameObject::Create("Pool")->AddComponent<Pool>();
    const auto size = static_cast<std::size_t>(state.range(0));
    pool->CheckToCreateBullet(*itemTemplate, static_cast<int>(size));

    // Half in use, remembered in hand-out order in a ring.
    std::vector<IPoolItemBase*> inUse(size / 2);
    for (auto& item : inUse) item = pool->GetItem();
    std::size_t oldest = 0;
    for (auto _ : state) {
        IPoolItemBase* taken = pool->GetItem();
        pool->ReleaseBullet(*inUse[oldest]);
        inUse[oldest] = taken;
        oldest = oldest + 1 == inUse.size() ? 0 : oldest + 1;
    }
    state.counters["per_operation"] =
        benchmark::Counter(2.0 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(HandOutAndRelease)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);

// Releasing from the middle of the in-use list (a random one), which a plain list would pay O(n) for.
void ReleaseFromTheMiddle(benchmark::State& state) {
    Engine::Runtime rt;
    auto* templates = Engine::GameObject::Create("Templates");
    templates->SetActive(false);
    auto* itemTemplate = Engine::GameObject::Create("Item", templates)->AddComponent<IPoolItemBase>();
    auto* pool = Engine::GameObject::Create("Pool")->AddComponent<Pool>();
    const auto size = static_cast<std::size_t>(state.range(0));
    pool->CheckToCreateBullet(*itemTemplate, static_cast<int>(size));
    std::vector<IPoolItemBase*> inUse(size / 2);
    for (auto& item : inUse) item = pool->GetItem();
    std::uint64_t x = 88172645463325252ull;  // xorshift: cheap, fixed sequence
    for (auto _ : state) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        auto& slot = inUse[x % inUse.size()];
        pool->ReleaseBullet(*slot);
        slot = pool->GetItem();
    }
    state.counters["per_operation"] =
        benchmark::Counter(2.0 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ReleaseFromTheMiddle)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
