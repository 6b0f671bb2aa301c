// LevelGenerator: solvable levels of a few shapes. The cells come from the shape; the directions come
// from taking the arrangement apart in a seeded random order, each cube leaving along a side that no
// remaining cube covers - so every cube on its ray has left before it and the blockers cannot form a
// cycle. A side that an earlier cube covered is preferred, which keeps the cubes free at the start few;
// the tangle says how often: below 100, some cubes that could take such a side leave straight out
// instead, where the outside is open to them, which gives more free cubes and shorter chains.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/levels/LevelData.h"

namespace Zorel::Levels {

enum class Shape { Box, Pyramid, Ring, Random, Mask, Hollow, Bridge };

struct GenerateOptions {
    Shape Form = Shape::Box;
    /// Box and Hollow: width, height, depth. Pyramid: base side. Ring: outer radius, height. Random:
    /// cube count. Mask: the depth it is extruded to. Bridge: span, height of the piers, width.
    std::vector<int> Size{3, 3, 3};
    std::uint64_t Seed = 1;
    std::string Name;
    /// Mask: the silhouette, top row first; a cell per character that is neither a space nor a '.'.
    std::vector<std::string> Mask;
    /// 0 to 100: the share of choices where a covered side is preferred.
    int Tangle = 100;
    /// Written into the level as it is: a hard level's hearts.
    std::optional<int> Hearts;
};

/// The rows of a mask text: lines, trailing blanks dropped, leading and trailing empty lines dropped.
std::vector<std::string> ParseMask(const std::string& text);

/// Throws std::invalid_argument for a size the shape cannot take (or a level of no cubes).
LevelData Generate(const GenerateOptions& options);

/// The cells of the shape, in the order the level lists them.
std::vector<glm::ivec3> ShapeCells(const GenerateOptions& options);

}  // namespace Zorel::Levels
