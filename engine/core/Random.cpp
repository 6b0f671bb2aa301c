#include "engine/core/Random.h"

#include <random>

namespace Engine {
namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 generator{5489u};
    return generator;
}
}  // namespace

void Random::InitState(std::uint64_t seed) { Generator().seed(seed); }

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

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace Engine
