#include "game/levels/LevelRating.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <unordered_map>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/Narrow.h"
#include "game/levels/LevelGraph.h"
#include "game/levels/SeededDraw.h"

namespace Zorel::Levels {
namespace {

std::uint64_t CellKey(glm::ivec3 p) {
    // Coordinates are bounded by the reader, so 21 bits each hold them.
    return (static_cast<std::uint64_t>(p.x + (1 << 20)) << 42) |
           (static_cast<std::uint64_t>(p.y + (1 << 20)) << 21) | static_cast<std::uint64_t>(p.z + (1 << 20));
}

// A set of cube indices with O(1) insert, erase and a uniform pick.
class PickSet {
  public:
    explicit PickSet(std::size_t n) : _at(n, ABSENT) {}
    void Insert(std::size_t i) {
        if (_at[i] != ABSENT) return;
        _at[i] = _items.size();
        _items.push_back(i);
    }
    void Erase(std::size_t i) {
        const std::size_t at = _at[i];
        if (at == ABSENT) return;
        _items[at] = _items.back();
        _at[_items[at]] = at;
        _items.pop_back();
        _at[i] = ABSENT;
    }
    bool Empty() const { return _items.empty(); }
    std::size_t Pick(SeededDraw& draw) const {
        return _items[static_cast<std::size_t>(draw.Below(_items.size()))];
    }
    const std::vector<std::size_t>& Items() const { return _items; }

  private:
    static constexpr std::size_t ABSENT = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> _at;  // each cube's place in _items, or ABSENT
    std::vector<std::size_t> _items;
};

}  // namespace

std::string_view NameOf(Player player) {
    switch (player) {
        case Player::Looking:
            return "looking";
        case Player::Hasty:
            return "hasty";
        case Player::Careful:
            return "careful";
    }
    return "";
}

double PlaySeconds(int cubes, double bumps) {
    return 1.2 * cubes + 2.0 + 0.8 * bumps;
}

ModelPlayer::ModelPlayer(const LevelData& level, Player kind) : _kind(kind), _sight(level) {
    Solve(level);  // refuses what cannot be played, with its reason
    auto& cubes = level.Cubes;
    std::size_t n = cubes.size();
    std::unordered_map<std::uint64_t, std::size_t> cells;
    std::unordered_map<int, std::size_t> ids;
    cells.reserve(n);
    ids.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        cells.emplace(CellKey(cubes[i].Position), i);
        ids.emplace(cubes[i].Id, i);
    }
    _hasAhead.assign(n, 0);
    _lookingAt.resize(n);
    _unblocks.resize(n);
    _waiting.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (auto it = cells.find(CellKey(cubes[i].Position + VectorOf(cubes[i].Dir))); it != cells.end()) {
            _hasAhead[i] = 1;
            _lookingAt[it->second].push_back(i);
        }
        std::vector<std::size_t> blockers;
        for (int id : cubes[i].Blockers) blockers.push_back(ids.at(id));
        std::sort(blockers.begin(), blockers.end());
        blockers.erase(std::unique(blockers.begin(), blockers.end()), blockers.end());
        _waiting[i] = blockers.size();
        for (std::size_t b : blockers) _unblocks[b].push_back(i);
    }
    if (kind == Player::Careful) {
        _views = TurnViews(level);
        for (auto& c : cubes) _positions.emplace_back(c.Position);
    }
}

PlayCount ModelPlayer::Play(std::uint64_t seed) const {
    if (_kind == Player::Careful) return PlayCareful(seed);
    std::size_t n = _hasAhead.size();
    SeededDraw draw(seed);
    std::vector<std::size_t> waiting = _waiting;
    std::vector<char> gone(n, 0);
    PickSet looksFree(n), inPlay(n);
    for (std::size_t i = 0; i < n; ++i) {
        inPlay.Insert(i);
        if (!_hasAhead[i]) looksFree.Insert(i);
    }
    bool hasty = _kind == Player::Hasty;
    PlayCount count;
    for (std::size_t left = n; left > 0;) {
        const std::size_t i = hasty || looksFree.Empty() ? inPlay.Pick(draw) : looksFree.Pick(draw);
        ++count.Taps;
        if (waiting[i] > 0) {
            ++count.Bumps;
            continue;
        }
        gone[i] = 1;
        --left;
        looksFree.Erase(i);
        inPlay.Erase(i);
        for (std::size_t j : _lookingAt[i])
            if (!gone[j]) looksFree.Insert(j);
        for (std::size_t j : _unblocks[i]) --waiting[j];
    }
    return count;
}

namespace {

// Whether the cube at `p` could hide a point of the cube at `from` from `eye`: its centre near the
// segment between them. A cube's corner is 0.87 from its centre and a face's sample point 0.66 from
// its cube's, so a cube whose centre is 1.75 or more from the segment (or 1.5 behind its start) is
// clear of every sight line.
bool MayHide(glm::vec3 p, glm::vec3 from, glm::vec3 eye) {
    glm::vec3 line = eye - from, rel = p - from;
    float length = glm::length(line);
    float along = glm::dot(rel, line) / length;
    if (along < -1.5f) return false;
    glm::vec3 off = rel - line * (std::clamp(along, 0.0f, length) / length);
    return glm::dot(off, off) < 1.75f * 1.75f;
}

}  // namespace

PlayCount ModelPlayer::PlayCareful(std::uint64_t seed) const {
    std::size_t n = _hasAhead.size(), views = _views.size();
    SeededDraw draw(seed);
    std::vector<std::size_t> waiting = _waiting;
    Sightlines sight = _sight;
    PickSet free(n);
    for (std::size_t i = 0; i < n; ++i)
        if (waiting[i] == 0) free.Insert(i);
    // Cubes only leave, so a cube once seen from a view stays seen from it; one not seen needs another
    // look only when a cube that may have hidden it has left since (`checked`: the removals looked at).
    constexpr std::size_t NEVER = std::numeric_limits<std::size_t>::max();
    std::vector<char> seen(n * views, 0);
    std::vector<std::size_t> checked(n * views, NEVER), removed;
    removed.reserve(n);
    auto seenFrom = [&](std::size_t i, std::size_t view) {
        auto at = i * views + view;
        if (seen[at]) return true;
        auto& since = checked[at];
        if (since != NEVER) {
            bool changed = false;
            for (auto k = since; k < removed.size() && !changed; ++k)
                changed = MayHide(_positions[removed[k]], _positions[i], _views[view]);
            since = removed.size();
            if (!changed) return false;
        }
        since = removed.size();
        seen[at] = sight.Seen(Engine::Narrow<int>(i), _views[view]) ? 1 : 0;
        return seen[at] != 0;
    };
    std::size_t view = 0;
    std::vector<std::size_t> shown;
    PlayCount count;
    for (std::size_t left = n; left > 0; --left) {
        for (std::size_t tried = 0;; ++tried) {
            shown.clear();
            for (std::size_t i : free.Items())
                if (seenFrom(i, view)) shown.push_back(i);
            if (!shown.empty()) break;
            if (tried + 1 == views) {
                // Hidden from every view (inside a shell): found by feeling along, after the turns.
                shown = free.Items();
                break;
            }
            view = (view + 1) % views;
            ++count.Turns;
        }
        const std::size_t i = shown[static_cast<std::size_t>(draw.Below(shown.size()))];
        ++count.Taps;
        free.Erase(i);
        sight.Remove(Engine::Narrow<int>(i));
        removed.push_back(i);
        for (std::size_t j : _unblocks[i])
            if (--waiting[j] == 0) free.Insert(j);
    }
    return count;
}

LevelRating Rate(const LevelData& level, const RateOptions& options) {
    auto solution = Solve(level);
    LevelRating r;
    r.Cubes = static_cast<int>(level.Cubes.size());
    r.Depth = solution.Depth;
    r.Free = solution.Free;
    // The arrangement is given from its lowest corner; an empty level has none.
    glm::ivec3 lo = level.Cubes.empty() ? glm::ivec3(0) : level.Cubes.front().Position;
    for (auto& c : level.Cubes) lo = glm::min(lo, c.Position);
    for (auto& c : level.Cubes) r.Arrangement.push_back(c.Position - lo);
    std::sort(r.Arrangement.begin(), r.Arrangement.end(),
              [](auto& a, auto& b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); });
    int seeds = std::max(1, options.Seeds);
    for (Player kind : PLAYERS) {
        ModelPlayer player(level, kind);
        std::vector<PlayCount> plays;
        plays.reserve(static_cast<std::size_t>(seeds));
        for (int s = 0; s < seeds; ++s)
            plays.push_back(player.Play(options.FirstSeed + static_cast<std::uint64_t>(s)));
        auto meanAndSpread = [&](auto value, double& mean, double& spread) {
            double sum = 0, squares = 0;
            for (auto& p : plays) sum += value(p);
            mean = sum / seeds;
            for (auto& p : plays) squares += (value(p) - mean) * (value(p) - mean);
            spread = std::sqrt(squares / seeds);
        };
        auto& f = r.Of(kind);
        meanAndSpread([](const PlayCount& p) { return double(p.Taps); }, f.Taps, f.TapsSpread);
        meanAndSpread([](const PlayCount& p) { return double(p.Bumps); }, f.Bumps, f.BumpsSpread);
        meanAndSpread([](const PlayCount& p) { return double(p.Turns); }, f.Turns, f.TurnsSpread);
        auto [least, most] =
            std::minmax_element(plays.begin(), plays.end(), [](auto& a, auto& b) { return a.Taps < b.Taps; });
        f.TapsMin = least->Taps;
        f.TapsMax = most->Taps;
        f.Score = (f.Taps + 2 * f.Bumps + 2 * f.Turns) / 10;
        f.Seconds = PlaySeconds(r.Cubes, f.Bumps);
    }
    return r;
}

}  // namespace Zorel::Levels
