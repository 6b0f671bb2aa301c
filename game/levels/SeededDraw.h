// SeededDraw: the level tool's own random sequence. The engine's generator is global and shared with the
// game; the tool's levels and ratings depend on their seed alone, so they draw from a sequence that is
// the same on every platform.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Zorel::Levels {

class SeededDraw {
  public:
    explicit SeededDraw(std::uint64_t seed) : _state(seed) {}
    // splitmix64: a fixed, well-mixed sequence on every platform.
    std::uint64_t Next() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// [0, n); the bias of a modulo is far below anything a level shows.
    int Below(std::size_t n) { return static_cast<int>(Next() % n); }

  private:
    std::uint64_t _state;
};

}  // namespace Zorel::Levels
