#include "engine/core/Random.h"

#include <random>

#include "engine/core/Runtime.h"
#include "engine/core/RuntimeService.h"

namespace Engine {
namespace {

// Each world draws from its own generator, so one test's draws never shift the next one's.
struct RandomState final : RuntimeService {
    std::mt19937_64 Generator{5489u};
};

std::mt19937_64& Generator() {
    return Runtime::Current().Service<RandomState>().Generator;
}

}  // namespace

void Random::InitState(std::uint64_t seed) {
    Generator().seed(seed);
}

void Random::Prepare() {
    Generator();
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Our own reduction instead of std::uniform_int_distribution keeps sequences equal across
    // standard libraries (the browser build uses another one).
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    auto limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t draw;
    do {
        draw = Generator()();
    } while (draw >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

float Random::Value() {
    // 24 random bits spread over [0, 1], both ends reachable.
    return static_cast<float>(Generator()() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

}  // namespace Engine
