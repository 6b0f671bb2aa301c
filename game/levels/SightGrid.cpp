/*
 * Keeps a box of cells in one flat array, each holding a cube's index or EMPTY, and walks lines
 * through it. Reset sizes the box, Clear and Fill change single cells, and LineIsClear asks At for
 * each cell it enters. A grid without cells has size zero, so At answers OUTSIDE everywhere and
 * every line is clear.
 */
#include "game/levels/SightGrid.h"

#include <cmath>

#include <glm/common.hpp>

namespace Zorel::Levels {

namespace {

// z runs fastest: in a 2 x 3 x 4 box, cell (1, 2, 3) is (1 * 3 + 2) * 4 + 3 = 23, the last of 24.
std::size_t IndexIn(glm::ivec3 size, glm::ivec3 p) {
    return (static_cast<std::size_t>(p.x) * static_cast<std::size_t>(size.y) +
            static_cast<std::size_t>(p.y)) *
               static_cast<std::size_t>(size.z) +
           static_cast<std::size_t>(p.z);
}

}  // namespace

bool SightGrid::Reset(const std::vector<glm::ivec3>& cells, long long maxCells) {
    _cells.clear();
    _lo = glm::ivec3(0);
    _size = glm::ivec3(0);
    if (cells.empty()) return true;
    glm::ivec3 lo{std::numeric_limits<int>::max()}, hi{std::numeric_limits<int>::min()};
    for (auto c : cells) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    glm::ivec3 size = hi - lo + 1;
    long long count = static_cast<long long>(size.x) * size.y * size.z;
    // True here says nothing about repeated cells, which were not looked for; Covers() tells the
    // cases apart.
    if (count > maxCells) return true;
    _lo = lo;
    _size = size;
    _cells.assign(static_cast<std::size_t>(count), EMPTY);
    bool distinct = true;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        auto& at = _cells[IndexIn(_size, cells[i] - _lo)];
        distinct = distinct && at == EMPTY;
        at = static_cast<std::int32_t>(i);
    }
    return distinct;
}

int SightGrid::At(glm::ivec3 cell) const {
    auto p = cell - _lo;
    if (p.x < 0 || p.y < 0 || p.z < 0 || p.x >= _size.x || p.y >= _size.y || p.z >= _size.z) return OUTSIDE;
    return _cells[IndexIn(_size, p)];
}

void SightGrid::Clear(glm::ivec3 cell) {
    if (At(cell) != OUTSIDE) _cells[IndexIn(_size, cell - _lo)] = EMPTY;
}

bool SightGrid::Fill(glm::ivec3 cell, int index) {
    if (At(cell) != EMPTY) return false;
    _cells[IndexIn(_size, cell - _lo)] = index;
    return true;
}

bool SightGrid::LineIsClear(glm::vec3 from, glm::vec3 to, int self) const {
    glm::vec3 d = to - from;
    glm::ivec3 cell(glm::floor(from + 0.5f)), step;
    glm::vec3 next, delta;
    // next[k] is the fraction of the segment at which it meets the next cell border on axis k,
    // delta[k] the fraction per cell. From x = 0.2 to 2.2 the borders come at 0.15 and 0.65; 1.15
    // lies past the end. An axis without movement gets infinity and is never stepped.
    for (int k = 0; k < 3; ++k) {
        step[k] = d[k] > 0 ? 1 : -1;
        float edge = static_cast<float>(cell[k]) + 0.5f * static_cast<float>(step[k]);
        delta[k] = d[k] != 0 ? std::abs(1.0f / d[k]) : std::numeric_limits<float>::infinity();
        next[k] = d[k] != 0 ? (edge - from[k]) / d[k] : std::numeric_limits<float>::infinity();
    }
    if (int at = At(cell); at >= 0 && at != self) return false;
    while (true) {
        int k = next.x < next.y ? (next.x < next.z ? 0 : 2) : (next.y < next.z ? 1 : 2);
        if (next[k] > 1.0f) return true;  // at the end
        cell[k] += step[k];
        next[k] += delta[k];
        int at = At(cell);
        if (at == OUTSIDE) return true;  // out of the box: nothing more on the way
        if (at >= 0 && at != self) return false;
    }
}

}  // namespace Zorel::Levels
