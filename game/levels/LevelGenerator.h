// LevelGenerator: solvable levels of a few shapes. The cells come from the shape; the directions come
// from taking the arrangement apart in a seeded random order, each cube leaving along a side that no
// remaining cube covers - so every cube on its ray has left before it and the blockers cannot form a
// cycle. A side that an earlier cube covered is preferred, which keeps the cubes free at the start few.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/levels/LevelData.h"

namespace Zorel::Levels {

enum class Shape { Box, Pyramid, Ring, Random };

struct GenerateOptions {
    Shape Form = Shape::Box;
    /// Box: width, height, depth. Pyramid: base side. Ring: outer radius, height. Random: cube count.
    std::vector<int> Size{3, 3, 3};
    std::uint64_t Seed = 1;
    std::string Name;
};

/// Throws std::invalid_argument for a size the shape cannot take (or a level of no cubes).
LevelData Generate(const GenerateOptions& options);

/// The cells of the shape, in the order the level lists them.
std::vector<glm::ivec3> ShapeCells(const GenerateOptions& options);

}  // namespace Zorel::Levels
