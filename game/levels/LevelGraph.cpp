#include "game/levels/LevelGraph.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Narrow.h"
#include "engine/scene_io/SceneError.h"

namespace Zorel::Levels {
namespace {

// A line along `axis` is named by the two other coordinates.
std::uint64_t LineKey(glm::ivec3 p, int axis) {
    int a = p[(axis + 1) % 3], b = p[(axis + 2) % 3];
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

constexpr std::size_t NO_CUBE = std::numeric_limits<std::size_t>::max();

// Indices into the level's cubes by id; repeated ids keep their first cube. A level load looks up every
// blocker here, so there is no node per cube: a table over the ids' range when they are dense (as the
// generator and the authored levels number them, 1 to n), else (id, index) pairs sorted by id.
class IdIndex {
  public:
    explicit IdIndex(const LevelData& level) {
        const auto& cubes = level.Cubes;
        if (cubes.empty()) return;
        auto [lo, hi] =
            std::minmax_element(cubes.begin(), cubes.end(), [](auto& a, auto& b) { return a.Id < b.Id; });
        const auto range = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi->Id) - lo->Id) + 1;
        if (range <= 2 * cubes.size() + 64) {
            _low = lo->Id;
            _table.assign(Engine::Narrow<std::size_t>(range), NO_CUBE);
            for (std::size_t i = 0; i < cubes.size(); ++i) {
                auto& slot = _table[Slot(cubes[i].Id)];
                if (slot == NO_CUBE) {
                    slot = i;
                    ++_distinct;
                }
            }
            return;
        }
        _sorted.reserve(cubes.size());
        for (std::size_t i = 0; i < cubes.size(); ++i) _sorted.emplace_back(cubes[i].Id, i);
        // Pairs order by id, then index: the first of a repeated id comes first and stays.
        std::sort(_sorted.begin(), _sorted.end());
        _sorted.erase(
            std::unique(_sorted.begin(), _sorted.end(), [](auto& a, auto& b) { return a.first == b.first; }),
            _sorted.end());
        _distinct = _sorted.size();
    }

    // The index of the first cube with `id`, NO_CUBE when no cube has it.
    std::size_t Find(int id) const {
        if (!_table.empty()) {
            if (id < _low) return NO_CUBE;
            auto slot = Slot(id);
            return slot < _table.size() ? _table[slot] : NO_CUBE;
        }
        auto it = std::lower_bound(_sorted.begin(), _sorted.end(), id,
                                   [](auto& entry, int key) { return entry.first < key; });
        return it != _sorted.end() && it->first == id ? it->second : NO_CUBE;
    }
    bool Contains(int id) const { return Find(id) != NO_CUBE; }
    std::size_t Distinct() const { return _distinct; }

  private:
    std::size_t Slot(int id) const { return static_cast<std::size_t>(static_cast<std::int64_t>(id) - _low); }

    int _low = 0;
    std::vector<std::size_t> _table;
    std::vector<std::pair<int, std::size_t>> _sorted;
    std::size_t _distinct = 0;
};

// Edges from each cube to its known blockers, as indices.
std::vector<std::vector<std::size_t>> BlockerIndices(const LevelData& level, const IdIndex& index) {
    std::vector<std::vector<std::size_t>> edges(level.Cubes.size());
    for (std::size_t i = 0; i < level.Cubes.size(); ++i)
        for (int id : level.Cubes[i].Blockers)
            if (auto to = index.Find(id); to != NO_CUBE) edges[i].push_back(to);
    return edges;
}

// One cycle of the graph as indices, first cube repeated at the end; empty when there is none.
// Iterative depth-first search: levels of thousands of cubes would run a recursive one out of stack.
std::vector<std::size_t> FindCycle(const BlockerGraph& graph) {
    enum : char { Unseen, Open, Done };
    const std::size_t n = graph.First.size() - 1;
    std::vector<char> state(n, Unseen);
    // Each entry: a cube and the place in To of its next edge to follow.
    std::vector<std::pair<std::size_t, std::size_t>> stack;
    for (std::size_t start = 0; start < n; ++start) {
        if (state[start] != Unseen) continue;
        stack.push_back({start, graph.First[start]});
        state[start] = Open;
        while (!stack.empty()) {
            auto& [node, next] = stack.back();
            if (next == graph.First[node + 1]) {
                state[node] = Done;
                stack.pop_back();
                continue;
            }
            const std::size_t to = graph.To[next++];
            if (state[to] == Open) {
                std::vector<std::size_t> cycle;
                auto from = std::find_if(stack.begin(), stack.end(), [&](auto& f) { return f.first == to; });
                for (auto it = from; it != stack.end(); ++it) cycle.push_back(it->first);
                cycle.push_back(to);
                return cycle;
            }
            if (state[to] == Unseen) {
                state[to] = Open;
                stack.push_back({to, graph.First[to]});
            }
        }
    }
    return {};
}

}  // namespace

std::vector<std::vector<int>> ComputeBlockers(const LevelData& level) {
    const auto& cubes = level.Cubes;
    // The cubes of every line along each axis, in order along it.
    std::array<std::vector<std::vector<std::size_t>>, 3> lines;
    for (int axis = 0; axis < 3; ++axis) {
        std::unordered_map<std::uint64_t, std::vector<std::size_t>> byKey;
        byKey.reserve(cubes.size());
        for (std::size_t i = 0; i < cubes.size(); ++i) byKey[LineKey(cubes[i].Position, axis)].push_back(i);
        auto& axisLines = lines[static_cast<std::size_t>(axis)];
        for (auto& [key, line] : byKey) {
            // Stable: two cubes on one cell (a fault validate reports) keep their file order.
            std::stable_sort(line.begin(), line.end(), [&](std::size_t a, std::size_t b) {
                return cubes[a].Position[axis] < cubes[b].Position[axis];
            });
            axisLines.push_back(std::move(line));
        }
    }
    // Every cube lists every cube ahead of it, so one long line makes lists quadratic in its length:
    // counted first, so that such a level is refused before the lists are made.
    std::size_t total = 0;
    for (int axis = 0; axis < 3; ++axis)
        for (auto& line : lines[static_cast<std::size_t>(axis)])
            for (std::size_t k = 0; k < line.size(); ++k) {
                auto& cube = cubes[line[k]];
                if (AxisOf(cube.Dir) == axis) total += SignOf(cube.Dir) > 0 ? line.size() - 1 - k : k;
            }
    if (total > MAX_BLOCKERS)
        throw std::invalid_argument(
            fmt::format("the cubes would list {} blockers in all, more than {}", total, MAX_BLOCKERS));

    std::vector<std::vector<int>> blockers(cubes.size());
    for (int axis = 0; axis < 3; ++axis)
        for (auto& line : lines[static_cast<std::size_t>(axis)])
            for (std::size_t k = 0; k < line.size(); ++k) {
                auto& cube = cubes[line[k]];
                if (AxisOf(cube.Dir) != axis) continue;
                auto& out = blockers[line[k]];
                if (SignOf(cube.Dir) > 0)
                    for (std::size_t m = k + 1; m < line.size(); ++m) out.push_back(cubes[line[m]].Id);
                else
                    for (std::size_t m = k; m-- > 0;) out.push_back(cubes[line[m]].Id);
            }
    return blockers;
}

void WriteBlockers(LevelData& level) {
    auto blockers = ComputeBlockers(level);
    for (std::size_t i = 0; i < level.Cubes.size(); ++i) level.Cubes[i].Blockers = std::move(blockers[i]);
}

std::vector<RuleBreak> CheckRules(const LevelData& level, const ValidateOptions& options) {
    BlockerGraph graph;
    return CheckRules(level, options, graph);
}

std::vector<RuleBreak> CheckRules(const LevelData& level, const ValidateOptions& options,
                                  BlockerGraph& graph) {
    using Engine::PlaceOf;
    std::vector<RuleBreak> broken;
    const auto& cubes = level.Cubes;
    auto cubePlace = [](std::size_t i) { return PlaceOf("/cubes", i); };
    auto report = [&](std::string place, std::optional<int> cube, std::string reason, bool playable) {
        broken.push_back({std::move(place), cube, std::move(reason), playable});
    };

    const IdIndex index(level);
    for (std::size_t i = 0; i < cubes.size(); ++i)
        if (index.Find(cubes[i].Id) != i)
            report(PlaceOf(cubePlace(i), "id"), cubes[i].Id, "the id is used by an earlier cube too", false);

    if (!options.PlayableOnly) {
        std::unordered_map<std::uint64_t, int> cells;
        cells.reserve(cubes.size());
        for (std::size_t i = 0; i < cubes.size(); ++i) {
            auto& c = cubes[i];
            // Coordinates are bounded by the reader, so 21 bits each hold them.
            auto key = (static_cast<std::uint64_t>(c.Position.x + (1 << 20)) << 42) |
                       (static_cast<std::uint64_t>(c.Position.y + (1 << 20)) << 21) |
                       static_cast<std::uint64_t>(c.Position.z + (1 << 20));
            auto [it, added] = cells.emplace(key, c.Id);
            if (!added)
                report(PlaceOf(cubePlace(i), "position"), c.Id,
                       fmt::format("stands where cube {} stands", it->second), true);
        }
    }

    std::vector<std::vector<int>> computed;
    if (!options.PlayableOnly) computed = ComputeBlockers(level);
    std::size_t listedInAll = 0;
    for (auto& c : cubes) listedInAll += c.Blockers.size();
    graph.First.assign(1, 0);
    graph.First.reserve(cubes.size() + 1);
    graph.To.clear();
    graph.To.reserve(listedInAll);
    // Marks by cube index, each the cube whose list set it: no set per cube. A blocker that is no cube
    // of the level (a broken file) is kept by id.
    std::vector<std::size_t> listedBy(cubes.size(), NO_CUBE), inWayOf;
    if (!options.PlayableOnly) inWayOf.assign(cubes.size(), NO_CUBE);
    std::unordered_set<int> unknownListed;
    for (std::size_t i = 0; i < cubes.size(); ++i) {
        auto& c = cubes[i];
        if (!unknownListed.empty()) unknownListed.clear();
        if (!options.PlayableOnly)
            for (int id : computed[i]) inWayOf[index.Find(id)] = i;
        for (std::size_t k = 0; k < c.Blockers.size(); ++k) {
            int id = c.Blockers[k];
            // Made only for a report: a sound level's load names no place.
            auto place = [&] { return PlaceOf(PlaceOf(cubePlace(i), "blockers"), k); };
            const std::size_t to = index.Find(id);
            bool repeated = false;
            if (to != NO_CUBE) {
                graph.To.push_back(to);
                repeated = listedBy[to] == i;
                listedBy[to] = i;
            } else {
                repeated = !unknownListed.insert(id).second;
            }
            if (repeated) {
                if (!options.PlayableOnly)
                    report(place(), c.Id, fmt::format("blocker {} is listed twice", id), true);
                continue;
            }
            if (to == NO_CUBE)
                report(place(), c.Id, fmt::format("blocker {} is not a cube of the level", id), false);
            else if (!options.PlayableOnly && inWayOf[to] != i)
                report(place(), c.Id, fmt::format("blocker {} is not in its way", id), true);
        }
        graph.First.push_back(graph.To.size());
        if (!options.PlayableOnly)
            for (int id : computed[i])
                if (listedBy[index.Find(id)] != i)
                    report(PlaceOf(cubePlace(i), "blockers"), c.Id,
                           fmt::format("cube {} is in its way but not listed", id), true);
    }

    // Blockers in a cycle leave cubes that no tap can ever free.
    auto cycle = FindCycle(graph);
    if (!cycle.empty()) {
        std::string path;
        for (std::size_t i : cycle) path += fmt::format("{}{}", path.empty() ? "" : " -> ", cubes[i].Id);
        report("/cubes", cubes[cycle.front()].Id, "the blockers form a cycle: " + path, false);
    }

    if (level.TutorialLateCube) {
        int late = *level.TutorialLateCube;
        if (!index.Contains(late))
            report("/tutorial/lateCube", std::nullopt,
                   fmt::format("the tutorial's late cube {} is not a cube of the level", late), false);
        // It cannot be tapped before the tutorial's third step: a cube waiting on it would wait for ever.
        if (!options.PlayableOnly)
            for (std::size_t i = 0; i < cubes.size(); ++i)
                if (std::find(cubes[i].Blockers.begin(), cubes[i].Blockers.end(), late) !=
                    cubes[i].Blockers.end())
                    report(
                        PlaceOf(cubePlace(i), "blockers"), cubes[i].Id,
                        fmt::format(
                            "waits on the tutorial's late cube {}, which joins only at the third step", late),
                        true);
    }
    if (!options.PlayableOnly && options.FirstLevel && std::ssize(cubes) > options.TutorialHints)
        report("/cubes", std::nullopt,
               fmt::format("the first level has {} cubes, more than the tutorial's {} hints", cubes.size(),
                           options.TutorialHints),
               true);
    return broken;
}

std::vector<std::string> Validate(const LevelData& level, const std::string& file,
                                  const ValidateOptions& options) {
    std::vector<std::string> problems;
    for (auto& b : CheckRules(level, options))
        problems.push_back(b.Cube ? fmt::format("{}: cube {}: {}", file, *b.Cube, b.Reason)
                                  : fmt::format("{}: {}", file, b.Reason));
    return problems;
}

Solution Solve(const LevelData& level) {
    const IdIndex index(level);
    if (index.Distinct() != level.Cubes.size()) throw std::runtime_error("cube ids repeat");
    for (auto& c : level.Cubes)
        for (int id : c.Blockers)
            if (!index.Contains(id))
                throw std::runtime_error(fmt::format("cube {}: blocker {} is not a cube", c.Id, id));
    auto edges = BlockerIndices(level, index);

    // Kahn's order; among cubes that are free at once, the earlier in the file goes first.
    std::size_t n = edges.size();
    std::vector<std::size_t> waiting(n);
    std::vector<int> depth(n, 1);
    std::vector<std::vector<std::size_t>> unblocks(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::sort(edges[i].begin(), edges[i].end());
        edges[i].erase(std::unique(edges[i].begin(), edges[i].end()), edges[i].end());
        waiting[i] = edges[i].size();
        for (std::size_t b : edges[i]) unblocks[b].push_back(i);
    }
    Solution s;
    std::vector<std::size_t> ready;
    for (std::size_t i = 0; i < n; ++i)
        if (waiting[i] == 0) ready.push_back(i);
    s.Free = Engine::Narrow<int>(ready.size());
    for (std::size_t at = 0; at < ready.size(); ++at) {
        const std::size_t i = ready[at];
        // The tutorial's late cube can be tapped only once the others have gone (validate sees that
        // none waits on it).
        if (level.TutorialLateCube == level.Cubes[i].Id && at + 1 < ready.size()) {
            ready.push_back(i);
            continue;
        }
        s.Order.push_back(level.Cubes[i].Id);
        s.Depth = std::max(s.Depth, depth[i]);
        for (std::size_t j : unblocks[i]) {
            depth[j] = std::max(depth[j], depth[i] + 1);
            if (--waiting[j] == 0) ready.push_back(j);
        }
    }
    if (s.Order.size() != n) throw std::runtime_error("the blockers form a cycle");
    return s;
}

}  // namespace Zorel::Levels
