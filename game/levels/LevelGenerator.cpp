#include "game/levels/LevelGenerator.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>

#include "engine/core/Narrow.h"
#include "game/levels/LevelGraph.h"
#include "game/levels/SeededDraw.h"

namespace Zorel::Levels {
namespace {

using Draw = SeededDraw;

struct CellHash {
    std::size_t operator()(glm::ivec3 p) const {
        return std::hash<std::uint64_t>{}(
            (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x)) << 42) ^
            (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.y)) << 21) ^
            static_cast<std::uint32_t>(p.z));
    }
};

constexpr int MAX_CUBES = 100'000;

void Need(bool ok, const std::string& what) {
    if (!ok) throw std::invalid_argument(what);
}

// Whether the product of the factors is at most MAX_CUBES, in 64 bits and stopping once it is over
// (each factor is at most 2^32, so one step cannot wrap).
bool FitsCubes(std::initializer_list<std::uint64_t> factors) {
    std::uint64_t product = 1;
    for (auto f : factors)
        if ((product *= f) > static_cast<std::uint64_t>(MAX_CUBES)) return false;
    return true;
}
std::uint64_t U64(int v) {
    return static_cast<std::uint64_t>(v);
}

std::vector<glm::ivec3> RandomBlob(int count, Draw& draw) {
    std::vector<glm::ivec3> cells{{0, 0, 0}};
    std::unordered_set<glm::ivec3, CellHash> taken{{0, 0, 0}};
    // Growing from a random cell of the blob towards a random side keeps it compact.
    while (static_cast<int>(cells.size()) < count) {
        auto from = cells[static_cast<std::size_t>(draw.Below(cells.size()))];
        auto next = from + VectorOf(static_cast<Direction>(draw.Below(6)));
        if (taken.insert(next).second) cells.push_back(next);
    }
    return cells;
}

}  // namespace

std::vector<glm::ivec3> ShapeCells(const GenerateOptions& o) {
    std::vector<glm::ivec3> cells;
    auto& s = o.Size;
    switch (o.Form) {
        case Shape::Box: {
            Need(s.size() == 3 && s[0] > 0 && s[1] > 0 && s[2] > 0,
                 "a box takes --size WxHxD of whole numbers above 0");
            Need(FitsCubes({U64(s[0]), U64(s[1]), U64(s[2])}), "too many cubes");
            for (int x = 0; x < s[0]; ++x)
                for (int y = 0; y < s[1]; ++y)
                    for (int z = 0; z < s[2]; ++z) cells.push_back({x, y, z});
            break;
        }
        case Shape::Pyramid: {
            Need(s.size() == 1 && s[0] > 0 && s[0] <= 60, "a pyramid takes --size BASE, from 1 to 60");
            // Each layer is one cell in from the one below on every side, so the layers stay centred.
            for (int y = 0; s[0] - 2 * y > 0; ++y)
                for (int x = y; x < s[0] - y; ++x)
                    for (int z = y; z < s[0] - y; ++z) cells.push_back({x, y, z});
            break;
        }
        case Shape::Ring: {
            Need((s.size() == 1 || s.size() == 2) && s[0] >= 2 && s[0] <= 100 &&
                     (s.size() == 1 || (s[1] > 0 && s[1] <= 100)),
                 "a ring takes --size RADIUS[xHEIGHT], a radius from 2 to 100");
            int r = s[0], height = s.size() == 2 ? s[1] : 1;
            // Two cells thick: the cells whose centres lie between the radii r - 2 and r.
            for (int y = 0; y < height; ++y)
                for (int x = -r; x <= r; ++x)
                    for (int z = -r; z <= r; ++z) {
                        int d = x * x + z * z;
                        if (d <= r * r && d > (r - 2) * (r - 2)) cells.push_back({x, y, z});
                    }
            break;
        }
        case Shape::Mask: {
            Need(s.size() == 1 && s[0] > 0 && s[0] <= 100, "a mask takes --size DEPTH, from 1 to 100");
            Need(!o.Mask.empty(), "a mask shape needs a mask");
            // Counted before any cell is made: a large mask at depth 100 would otherwise take gigabytes.
            std::uint64_t marked = 0;
            for (auto& row : o.Mask)
                marked += static_cast<std::uint64_t>(
                    std::count_if(row.begin(), row.end(), [](char c) { return c != ' ' && c != '.'; }));
            Need(FitsCubes({marked, U64(s[0])}), "too many cubes");
            Need(o.Mask.size() <= MAX_CUBES, "too many mask rows");
            // Rows are at most MAX_CUBES here; a column past the int range would take a mask row of two
            // gigabytes.
            const std::size_t rows = o.Mask.size();
            for (std::size_t r = 0; r < rows; ++r)
                for (std::size_t x = 0; x < o.Mask[r].size(); ++x)
                    if (o.Mask[r][x] != ' ' && o.Mask[r][x] != '.')
                        for (int z = 0; z < s[0]; ++z)
                            cells.push_back({Engine::Narrow<int>(x), Engine::Narrow<int>(rows - 1 - r), z});
            break;
        }
        case Shape::Hollow: {
            Need(s.size() == 3 && s[0] >= 3 && s[1] >= 3 && s[2] >= 3 && s[0] <= 100 && s[1] <= 100 &&
                     s[2] <= 100,
                 "a hollow box takes --size WxHxD, each from 3 to 100");
            for (int x = 0; x < s[0]; ++x)
                for (int y = 0; y < s[1]; ++y)
                    for (int z = 0; z < s[2]; ++z)
                        if (x == 0 || y == 0 || z == 0 || x == s[0] - 1 || y == s[1] - 1 || z == s[2] - 1)
                            cells.push_back({x, y, z});
            break;
        }
        case Shape::Bridge: {
            Need(s.size() == 3 && s[0] >= 5 && s[1] > 0 && s[2] > 0 && s[0] <= 100 && s[1] <= 100 &&
                     s[2] <= 100,
                 "a bridge takes --size SPANxHEIGHTxWIDTH, a span from 5 and the rest from 1, up to 100");
            // Two piers two cells thick at the ends, a deck across their tops: the gap beneath opens
            // lines that cross it.
            for (int x = 0; x < s[0]; ++x) {
                bool pier = x < 2 || x >= s[0] - 2;
                for (int y = pier ? 0 : s[1]; y <= s[1]; ++y)
                    for (int z = 0; z < s[2]; ++z) cells.push_back({x, y, z});
            }
            break;
        }
        case Shape::Random: {
            Need(s.size() == 1 && s[0] > 0 && s[0] <= MAX_CUBES, "a random level takes --size COUNT");
            Draw draw(o.Seed ^ 0x5DEECE66Dull);
            cells = RandomBlob(s[0], draw);
            break;
        }
    }
    return cells;
}

std::vector<std::string> ParseMask(const std::string& text) {
    std::vector<std::string> rows;
    std::size_t at = 0;
    while (at <= text.size()) {
        auto end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        auto row = text.substr(at, end - at);
        while (!row.empty() && (row.back() == ' ' || row.back() == '\r' || row.back() == '\t'))
            row.pop_back();
        rows.push_back(row);
        at = end + 1;
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    rows.erase(rows.begin(), std::find_if(rows.begin(), rows.end(), [](auto& r) { return !r.empty(); }));
    return rows;
}

LevelData Generate(const GenerateOptions& o) {
    auto cells = ShapeCells(o);
    const std::size_t n = cells.size();
    Need(n > 0, "the shape holds no cubes");
    // A ring's count follows from its size only through its radii: checked on the cells made.
    Need(n <= static_cast<std::size_t>(MAX_CUBES),
         fmt::format("the shape holds {} cubes, more than {}", n, MAX_CUBES));
    Draw draw(o.Seed);

    // Neighbours along each line, in the full arrangement and among the cubes not yet taken away, or
    // NONE. Index 2 * axis is the next cube up the axis, 2 * axis + 1 the next one down.
    constexpr std::size_t NONE = std::numeric_limits<std::size_t>::max();
    std::vector<std::array<std::size_t, 6>> near(n), left(n);
    for (int axis = 0; axis < 3; ++axis) {
        const auto up = 2 * static_cast<std::size_t>(axis);
        std::unordered_map<std::uint64_t, std::vector<std::size_t>> lines;
        for (std::size_t i = 0; i < n; ++i) {
            auto p = cells[i];
            int a = p[(axis + 1) % 3], b = p[(axis + 2) % 3];
            lines[(static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
                  static_cast<std::uint32_t>(b)]
                .push_back(i);
        }
        for (auto& [key, line] : lines) {
            std::sort(line.begin(), line.end(),
                      [&](std::size_t x, std::size_t y) { return cells[x][axis] < cells[y][axis]; });
            for (std::size_t k = 0; k < line.size(); ++k) {
                near[line[k]][up] = k + 1 < line.size() ? line[k + 1] : NONE;
                near[line[k]][up + 1] = k > 0 ? line[k - 1] : NONE;
            }
        }
    }
    left = near;

    std::vector<char> gone(n, 0);
    std::vector<Direction> dir(n, Direction::PosX);
    // Candidates with an open side that an earlier cube covered, and candidates open only to the outside.
    // Entries go stale as cubes leave; they are dropped when drawn.
    std::vector<std::size_t> covered, outside;
    auto sides = [&](std::size_t i, bool wantCovered) {
        std::vector<int> out;
        for (int side = 0; side < 6; ++side) {
            const auto at = static_cast<std::size_t>(side);
            if (left[i][at] == NONE && (near[i][at] != NONE) == wantCovered) out.push_back(side);
        }
        return out;
    };
    for (std::size_t i = 0; i < n; ++i)
        if (!sides(i, false).empty()) outside.push_back(i);

    auto drawFrom = [&](std::vector<std::size_t>& pool, bool wantCovered) -> std::pair<std::size_t, int> {
        while (!pool.empty()) {
            auto at = static_cast<std::size_t>(draw.Below(pool.size()));
            const std::size_t i = pool[at];
            pool[at] = pool.back();
            pool.pop_back();
            if (gone[i]) continue;
            auto open = sides(i, wantCovered);
            if (open.empty()) continue;
            return {i, open[static_cast<std::size_t>(draw.Below(open.size()))]};
        }
        return {NONE, -1};
    };

    for (std::size_t taken = 0; taken < n; ++taken) {
        // Drawn only below 100, so that the default keeps the sequence of the levels made before.
        bool straightOut = o.Tangle < 100 && draw.Below(100) >= o.Tangle;
        auto [i, side] = straightOut ? drawFrom(outside, false) : drawFrom(covered, true);
        if (i == NONE) std::tie(i, side) = straightOut ? drawFrom(covered, true) : drawFrom(outside, false);
        // Every remaining arrangement has a cube at the end of some line, so a candidate always exists.
        if (i == NONE) throw std::logic_error("no cube can leave");
        gone[i] = 1;
        dir[i] = static_cast<Direction>(side);
        for (std::size_t up = 0; up < 6; up += 2) {
            const std::size_t above = left[i][up], below = left[i][up + 1];
            if (above != NONE) {
                left[above][up + 1] = below;
                if (below == NONE) covered.push_back(above);
            }
            if (below != NONE) {
                left[below][up] = above;
                if (above == NONE) covered.push_back(below);
            }
        }
    }

    LevelData level;
    level.Name = o.Name.empty() ? "Generated" : o.Name;
    level.Hearts = o.Hearts;
    level.Cubes.reserve(cells.size());
    for (std::size_t i = 0; i < n; ++i) {
        LevelCube c;
        c.Id = Engine::Narrow<int>(i + 1);  // at most MAX_CUBES
        c.Position = cells[i];
        c.Dir = dir[i];
        level.Cubes.push_back(std::move(c));
    }
    WriteBlockers(level);
    return level;
}

}  // namespace Zorel::Levels
