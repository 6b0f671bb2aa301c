#include "game/levels/LevelRating.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_map>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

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
    explicit PickSet(std::size_t n) : _at(n, -1) {}
    void Insert(int i) {
        if (_at[i] >= 0) return;
        _at[i] = static_cast<int>(_items.size());
        _items.push_back(i);
    }
    void Erase(int i) {
        int at = _at[i];
        if (at < 0) return;
        _items[at] = _items.back();
        _at[_items[at]] = at;
        _items.pop_back();
        _at[i] = -1;
    }
    bool Empty() const { return _items.empty(); }
    int Pick(SeededDraw& draw) const { return _items[static_cast<std::size_t>(draw.Below(_items.size()))]; }
    const std::vector<int>& Items() const { return _items; }

  private:
    std::vector<int> _at;
    std::vector<int> _items;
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
    std::unordered_map<std::uint64_t, int> cells, ids;
    cells.reserve(n);
    ids.reserve(n);
    for (int i = 0; i < static_cast<int>(n); ++i) {
        cells.emplace(CellKey(cubes[i].Position), i);
        ids.emplace(cubes[i].Id, i);
    }
    _ahead.assign(n, -1);
    _lookingAt.resize(n);
    _unblocks.resize(n);
    _waiting.assign(n, 0);
    for (int i = 0; i < static_cast<int>(n); ++i) {
        if (auto it = cells.find(CellKey(cubes[i].Position + VectorOf(cubes[i].Dir))); it != cells.end()) {
            _ahead[i] = it->second;
            _lookingAt[it->second].push_back(i);
        }
        std::vector<int> blockers;
        for (int id : cubes[i].Blockers) blockers.push_back(ids.at(id));
        std::sort(blockers.begin(), blockers.end());
        blockers.erase(std::unique(blockers.begin(), blockers.end()), blockers.end());
        _waiting[i] = static_cast<int>(blockers.size());
        for (int b : blockers) _unblocks[b].push_back(i);
    }
    if (kind == Player::Careful) {
        _views = TurnViews(level);
        for (auto& c : cubes) _positions.emplace_back(c.Position);
    }
}

PlayCount ModelPlayer::Play(std::uint64_t seed) const {
    if (_kind == Player::Careful) return PlayCareful(seed);
    std::size_t n = _ahead.size();
    SeededDraw draw(seed);
    std::vector<int> waiting = _waiting;
    std::vector<char> gone(n, 0);
    PickSet looksFree(n), inPlay(n);
    for (int i = 0; i < static_cast<int>(n); ++i) {
        inPlay.Insert(i);
        if (_ahead[i] < 0) looksFree.Insert(i);
    }
    bool hasty = _kind == Player::Hasty;
    PlayCount count;
    for (std::size_t left = n; left > 0;) {
        int i = hasty || looksFree.Empty() ? inPlay.Pick(draw) : looksFree.Pick(draw);
        ++count.Taps;
        if (waiting[i] > 0) {
            ++count.Bumps;
            continue;
        }
        gone[i] = 1;
        --left;
        looksFree.Erase(i);
        inPlay.Erase(i);
        for (int j : _lookingAt[i])
            if (!gone[j]) looksFree.Insert(j);
        for (int j : _unblocks[i]) --waiting[j];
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
    std::size_t n = _ahead.size(), views = _views.size();
    SeededDraw draw(seed);
    std::vector<int> waiting = _waiting;
    Sightlines sight = _sight;
    PickSet free(n);
    for (int i = 0; i < static_cast<int>(n); ++i)
        if (waiting[i] == 0) free.Insert(i);
    // Cubes only leave, so a cube once seen from a view stays seen from it; one not seen needs another
    // look only when a cube that may have hidden it has left since (`checked`: the removals looked at).
    std::vector<char> seen(n * views, 0);
    std::vector<int> checked(n * views, -1), removed;
    removed.reserve(n);
    auto seenFrom = [&](int i, std::size_t view) {
        auto at = static_cast<std::size_t>(i) * views + view;
        if (seen[at]) return true;
        auto& since = checked[at];
        if (since >= 0) {
            bool changed = false;
            for (auto k = static_cast<std::size_t>(since); k < removed.size() && !changed; ++k)
                changed = MayHide(_positions[removed[k]], _positions[i], _views[view]);
            since = static_cast<int>(removed.size());
            if (!changed) return false;
        }
        since = static_cast<int>(removed.size());
        seen[at] = sight.Seen(i, _views[view]) ? 1 : 0;
        return seen[at] != 0;
    };
    std::size_t view = 0;
    std::vector<int> shown;
    PlayCount count;
    for (std::size_t left = n; left > 0; --left) {
        for (std::size_t tried = 0;; ++tried) {
            shown.clear();
            for (int i : free.Items())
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
        int i = shown[static_cast<std::size_t>(draw.Below(shown.size()))];
        ++count.Taps;
        free.Erase(i);
        sight.Remove(i);
        removed.push_back(i);
        for (int j : _unblocks[i])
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
    glm::ivec3 lo = level.Cubes.front().Position;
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
