// Random: the world's one seedable uniform generator (each runtime has its own, seeded alike).
#pragma once

#include <cstdint>

namespace Engine {

class Random {
  public:
    static void InitState(std::uint64_t seed);
    /// Makes the world's generator now (start-up) rather than at its first draw; draws nothing.
    static void Prepare();
    /// An integer from min up to, but excluding, max (min when max <= min).
    static int Range(int min, int maxExclusive);
    /// A float from min to max, both included.
    static float Range(float min, float max);
    /// A float from 0 to 1, both included.
    static float Value();
};

}  // namespace Engine
