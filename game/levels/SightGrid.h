// SightGrid: the cells of a cube lattice that cubes fill, and whether a straight line crosses one. A
// point is in lattice units, a cube at cell c filling [c - 0.5, c + 0.5] on each axis; a line walks the
// cells it crosses in turn (a 3D DDA) until it reaches its end or leaves the lattice's box, so it costs a
// few steps rather than a test against every cube. Both the game's view of the cubes in play and the
// level tool's model player ask it.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/vec3.hpp>

namespace Zorel::Levels {

class SightGrid {
  public:
    static constexpr int EMPTY = -1;
    static constexpr int OUTSIDE = -2;

    SightGrid() = default;
    /// The box around `cells`, each filled by its index in the list. More than `maxCells` in the box
    /// leaves the grid without cells (Covers() false), rather than spend the memory.
    explicit SightGrid(const std::vector<glm::ivec3>& cells,
                       long long maxCells = std::numeric_limits<long long>::max()) {
        Reset(cells, maxCells);
    }
    /// The same, made again in the storage already held: a question asked again and again allocates
    /// nothing once the box has been as large. False when two of the cells are the same one (the later
    /// index holds it).
    bool Reset(const std::vector<glm::ivec3>& cells,
               long long maxCells = std::numeric_limits<long long>::max());

    /// Whether the grid holds cells: false when it was made from none or from too large a box.
    bool Covers() const { return !_cells.empty(); }
    /// The index of the cube in `cell`, EMPTY, or OUTSIDE the box.
    int At(glm::ivec3 cell) const;
    void Clear(glm::ivec3 cell);
    /// Fills an empty cell of the box with `index`; false, changing nothing, for a filled cell or one
    /// outside the box.
    bool Fill(glm::ivec3 cell, int index);
    /// Whether the segment from `from` to `to` crosses no cell filled by a cube other than `self`.
    bool LineIsClear(glm::vec3 from, glm::vec3 to, int self = EMPTY) const;

  private:
    glm::ivec3 _lo{0}, _size{0};
    std::vector<std::int32_t> _cells;
};

}  // namespace Zorel::Levels
