#include "engine/gfx/InstanceSet.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/TransformChanges.h"
#include "engine/gfx/MeshRenderer.h"

namespace Engine {

namespace {

// Lattice steps are half units, so a unit neighbour is two steps away.
constexpr float STEPS_PER_UNIT = 2.0f;
constexpr int NEIGHBOUR_STEPS = 2;
// How far off a lattice point (in steps) still counts as on it: well below any visible slide.
constexpr float LATTICE_TOLERANCE = 0.02f;
constexpr float AXIS_TOLERANCE = 1e-3f;

const glm::vec3 FACE_NORMALS[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
const int SIDE_STEPS[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

int SideOf(glm::vec3 direction) {
    for (int side = 0; side < 6; ++side)
        if (glm::dot(direction, FACE_NORMALS[side]) > 1.0f - AXIS_TOLERANCE) return side;
    return -1;
}

}  // namespace

// Versions are unique in the process, not only in one set: a renderer that outlives a world (the
// benchmarks play one world after another in one window) never takes a new world's list for its last.
std::uint64_t InstanceSet::NextVersion() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::size_t InstanceSet::CellHash::operator()(const CellKey& k) const noexcept {
    std::size_t h = std::hash<const void*>{}(k.Frame);
    for (int v : {k.X, k.Y, k.Z}) h = h * 1000003u ^ std::hash<int>{}(v);
    return h;
}

void InstanceSet::Add(MeshRenderer& renderer) {
    if (_index.contains(&renderer)) return;
    _index.emplace(&renderer, _entries.size());
    Entry entry;
    entry.Renderer = &renderer;
    _entries.push_back(std::move(entry));
    Queue(&renderer);
    MarkDirty(&renderer);
    _changed = true;
}

void InstanceSet::Reserve(std::size_t more) {
    const std::size_t n = _entries.size() + more;
    if (_entries.capacity() < n) _entries.reserve(n);
    if (_index.max_load() < n) _index.reserve(n);
}

void InstanceSet::Refresh(const MeshRenderer& renderer) {
    if (auto it = _index.find(&renderer); it != _index.end()) Touch(_entries[it->second]);
}

void InstanceSet::Touch(Entry& entry) {
    if (entry.Touched) return;
    entry.Touched = true;
    _touched.push_back(entry.Renderer);
}

DrawInstance InstanceSet::InstanceOf(const Entry& entry) {
    const auto* renderer = entry.Renderer;
    DrawInstance instance;
    instance.Model = FrameMatrix(entry.Frame) * entry.InFrame;
    instance.Color = renderer->SharedMaterial ? renderer->SharedMaterial->Color : glm::vec4(1.0f);
    instance.Marker = renderer->MarkerDirection;
    instance.HiddenFaces = entry.Hidden;
    return instance;
}

void InstanceSet::ReleaseFrame(const Entry& entry) {
    if (!entry.Seen) return;
    auto old = std::find_if(_frames.begin(), _frames.end(),
                            [&](const FrameUse& u) { return u.Frame == entry.Frame; });
    if (old != _frames.end() && --old->Users == 0) _frames.erase(old);
}

void InstanceSet::SetFrame(Entry& entry, const GameObject* frame) {
    if (entry.Seen && entry.Frame == frame) return;
    ReleaseFrame(entry);
    entry.Frame = frame;
    auto now =
        std::find_if(_frames.begin(), _frames.end(), [&](const FrameUse& u) { return u.Frame == frame; });
    if (now != _frames.end()) {
        ++now->Users;
    } else {
        _frames.push_back({frame, frame ? frame->GetTransform().LocalToWorldMatrix() : glm::mat4(1.0f), 1});
    }
}

void InstanceSet::Remove(MeshRenderer& renderer) {
    auto it = _index.find(&renderer);
    if (it == _index.end()) return;
    std::size_t at = it->second;
    Unwatch(_entries[at]);
    Vacate(_entries[at]);
    ReleaseFrame(_entries[at]);
    if (_entries[at].Touched) std::erase(_touched, &renderer);
    _index.erase(it);
    _changed = true;
    if (at + 1 != _entries.size()) {
        _entries[at] = std::move(_entries.back());
        _index[_entries[at].Renderer] = at;
    }
    _entries.pop_back();
}

std::uint8_t InstanceSet::HiddenFaces(const MeshRenderer& renderer) const {
    auto it = _index.find(&renderer);
    return it == _index.end() ? 0 : _entries[it->second].Hidden;
}

InstanceSet::Measurement InstanceSet::Measure(const MeshRenderer& renderer) {
    // Up from the renderer's object to its arrangement: the object right below the scene root (the root
    // itself for an object right below it; world space for a root).
    const GameObject* self = &renderer.GetGameObject();
    const GameObject* at = self;
    Measurement m;
    while (true) {
        const GameObject* parent = at->Parent();
        if (at != self && (!parent || !parent->Parent())) {
            m.Frame = at;
            return m;
        }
        const auto& t = at->GetTransform();
        m.Position = t.LocalPosition() + t.LocalRotation() * (t.LocalScale() * m.Position);
        m.Rotation = t.LocalRotation() * m.Rotation;
        m.Scale *= t.LocalScale();
        if (!parent) return m;
        at = parent;
    }
}

glm::mat4 InstanceSet::InFrameMatrix(const MeshRenderer& renderer, const GameObject* frame) {
    glm::mat4 m(1.0f);
    for (const GameObject* at = &renderer.GetGameObject(); at && at != frame; at = at->Parent()) {
        const auto& t = at->GetTransform();
        m = glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::toMat4(t.LocalRotation()) *
            glm::scale(glm::mat4(1.0f), t.LocalScale()) * m;
    }
    return m;
}

const glm::mat4& InstanceSet::FrameMatrix(const GameObject* frame) {
    for (const auto& use : _frames)
        if (use.Frame == frame) return use.Matrix;
    static const glm::mat4 identity(1.0f);
    return identity;
}

void InstanceSet::MarkDirty(MeshRenderer* renderer) {
    auto it = _index.find(renderer);
    if (it == _index.end() || _entries[it->second].Dirty) return;
    _entries[it->second].Dirty = true;
    _dirty.push_back(renderer);
    Compact(_dirty, &Entry::Dirty);
}

void InstanceSet::Compact(std::vector<MeshRenderer*>& list, bool Entry::*pending) {
    if (list.size() <= 2 * _entries.size() + 64) return;
    // A renderer made again at a freed address may be listed twice: the flag, cleared as it is kept,
    // keeps one of them.
    std::vector<MeshRenderer*> kept;
    kept.reserve(_entries.size());
    for (auto* renderer : list) {
        auto it = _index.find(renderer);
        if (it == _index.end() || !(_entries[it->second].*pending)) continue;
        _entries[it->second].*pending = false;
        kept.push_back(renderer);
    }
    for (auto* renderer : kept) _entries[_index.at(renderer)].*pending = true;
    list.swap(kept);
}

void InstanceSet::MakeRoom() {
    // Once per change of size, never per renderer added: a level adds thousands in one frame. Never
    // smaller either (a flat map's reserve below its capacity would shrink it, allocating in play).
    const std::size_t n = _entries.size();
    if (_cells.max_load() < n) _cells.reserve(n);
    if (_touched.capacity() < n) _touched.reserve(n);
    if (_patched.capacity() < n) _patched.reserve(n);
}

void InstanceSet::TakeChanges() {
    MakeRoom();
    if (!Runtime::HasCurrent()) return;
    for (ObjectId id : Runtime::Current().Service<TransformChanges>().Take())
        if (auto it = _watchers.find(id); it != _watchers.end())
            for (auto* renderer : it->second) MarkDirty(renderer);
}

void InstanceSet::Watch(Entry& entry, const GameObject* frame) {
    std::size_t i = 0;
    bool same = true;
    for (const GameObject* at = &entry.Renderer->GetGameObject(); at && at != frame; at = at->Parent(), ++i)
        same = same && i < entry.Watched.size() && entry.Watched[i] == at->Id();
    if (same && i == entry.Watched.size()) return;
    Unwatch(entry);
    for (GameObject* at = &entry.Renderer->GetGameObject(); at && at != frame; at = at->Parent()) {
        at->GetTransform().Watch();
        entry.Watched.push_back(at->Id());
        _watchers[at->Id()].push_back(entry.Renderer);
    }
}

void InstanceSet::Unwatch(Entry& entry) {
    for (ObjectId id : entry.Watched) {
        if (auto it = _watchers.find(id); it != _watchers.end()) {
            std::erase(it->second, entry.Renderer);
            if (it->second.empty()) _watchers.erase(it);
        }
        // An object destroyed first has nothing left to unwatch.
        if (auto* object = static_cast<GameObject*>(Object::Resolve(id))) object->GetTransform().Unwatch();
    }
    entry.Watched.clear();
}

void InstanceSet::Queue(MeshRenderer* renderer) {
    auto it = _index.find(renderer);
    if (it == _index.end() || _entries[it->second].Queued) return;
    _entries[it->second].Queued = true;
    _queued.push_back(renderer);
    Compact(_queued, &Entry::Queued);
}

void InstanceSet::QueueNeighbours(const CellKey& cell) {
    for (const auto& step : SIDE_STEPS) {
        CellKey n{cell.Frame, cell.X + step[0] * NEIGHBOUR_STEPS, cell.Y + step[1] * NEIGHBOUR_STEPS,
                  cell.Z + step[2] * NEIGHBOUR_STEPS};
        if (auto it = _cells.find(n); it != _cells.end()) Queue(it->second);
    }
}

void InstanceSet::Vacate(Entry& entry) {
    if (entry.Waiting) {
        entry.Waiting = false;
        auto it = _waiting.find(entry.Cell);
        std::erase(it->second, entry.Renderer);
        if (it->second.empty()) _waiting.erase(it);
        return;
    }
    if (!entry.InLattice) return;
    entry.InLattice = false;
    _cells.erase(entry.Cell);
    QueueNeighbours(entry.Cell);
    // A renderer left waiting on this cell takes it now.
    auto it = _waiting.find(entry.Cell);
    if (it == _waiting.end()) return;
    MeshRenderer* next = it->second.front();
    it->second.erase(it->second.begin());
    if (it->second.empty()) _waiting.erase(it);
    auto& heir = _entries[_index.at(next)];
    heir.Waiting = false;
    heir.InLattice = true;
    _cells.emplace(heir.Cell, next);
    Queue(next);
    QueueNeighbours(heir.Cell);
}

void InstanceSet::Place(Entry& entry) {
    Vacate(entry);
    entry.Aligned = false;
    if (entry.Renderer->Mesh != "Cube") return;
    // Whole quarter turns only: then every face of the mesh looks along a lattice side.
    for (int face = 0; face < 6; ++face) {
        int side = SideOf(entry.Rotation * FACE_NORMALS[face]);
        if (side < 0) return;
        entry.GridToLocal[side] = static_cast<std::uint8_t>(face);
    }
    glm::vec3 steps = entry.Position * STEPS_PER_UNIT;
    glm::vec3 rounded = glm::round(steps);
    if (glm::any(glm::greaterThan(glm::abs(steps - rounded), glm::vec3(LATTICE_TOLERANCE)))) return;
    entry.Aligned = true;
    CellKey cell{entry.Frame, static_cast<int>(rounded.x), static_cast<int>(rounded.y),
                 static_cast<int>(rounded.z)};
    entry.Cell = cell;
    // Two cubes in one cell (one passing through another) leave the first one the cell; the other
    // waits for it and hides nothing meanwhile.
    if (!_cells.emplace(cell, entry.Renderer).second) {
        entry.Waiting = true;
        _waiting[cell].push_back(entry.Renderer);
        return;
    }
    entry.InLattice = true;
    QueueNeighbours(cell);
}

void InstanceSet::Recompute(Entry& entry) {
    entry.Hidden = 0;
    if (!entry.InLattice) return;
    for (int side = 0; side < 6; ++side) {
        const auto& step = SIDE_STEPS[side];
        CellKey n{entry.Cell.Frame, entry.Cell.X + step[0] * NEIGHBOUR_STEPS,
                  entry.Cell.Y + step[1] * NEIGHBOUR_STEPS, entry.Cell.Z + step[2] * NEIGHBOUR_STEPS};
        if (_cells.contains(n)) entry.Hidden |= static_cast<std::uint8_t>(1u << entry.GridToLocal[side]);
    }
}

const std::vector<DrawInstance>& InstanceSet::Collect() {
    TakeChanges();
    _lastMeasured = 0;
    for (auto* renderer : _dirty) {
        auto found = _index.find(renderer);
        if (found == _index.end()) continue;
        auto& entry = _entries[found->second];
        entry.Dirty = false;
        ++_lastMeasured;
        Measurement m = Measure(*entry.Renderer);
        // A reparenting anywhere on the way up changes what to watch, even where the place stays.
        Watch(entry, m.Frame);
        bool samePlace = entry.Seen && m.Frame == entry.Frame && m.Position == entry.Position &&
                         m.Rotation == entry.Rotation;
        if (samePlace && m.Scale == entry.Scale) continue;
        entry.InFrame = InFrameMatrix(*entry.Renderer, m.Frame);
        entry.Scale = m.Scale;
        Touch(entry);
        if (samePlace) continue;  // only rescaled: the lattice does not look at scale
        SetFrame(entry, m.Frame);
        entry.Seen = true;
        entry.Position = m.Position;
        entry.Rotation = m.Rotation;
        Place(entry);
        Queue(entry.Renderer);
    }
    _dirty.clear();
    // Placing may queue renderers added before their first measurement; those were measured above.
    _lastRecomputed = 0;
    for (auto* renderer : _queued) {
        auto it = _index.find(renderer);
        if (it == _index.end()) continue;
        auto& entry = _entries[it->second];
        entry.Queued = false;
        std::uint8_t hidden = entry.Hidden;
        Recompute(entry);
        // Drawn or not is the list's membership; other faces are only that instance's.
        if ((hidden == ALL_FACES) != (entry.Hidden == ALL_FACES))
            _changed = true;
        else if (hidden != entry.Hidden)
            Touch(entry);
        ++_lastRecomputed;
    }
    _queued.clear();

    for (auto& use : _frames) {
        glm::mat4 matrix = use.Frame ? use.Frame->GetTransform().LocalToWorldMatrix() : glm::mat4(1.0f);
        if (matrix == use.Matrix) continue;
        use.Matrix = matrix;
        _changed = true;
    }
    _patched.clear();
    if (!_changed) {
        // Only some instances changed: each is made again in its place.
        for (auto* renderer : _touched) {
            auto it = _index.find(renderer);
            if (it == _index.end()) continue;
            auto& entry = _entries[it->second];
            entry.Touched = false;
            if (entry.Slot < 0) continue;
            _instances[static_cast<std::size_t>(entry.Slot)] = InstanceOf(entry);
            _patched.push_back(static_cast<std::uint32_t>(entry.Slot));
        }
        _touched.clear();
        return _instances;
    }
    _changed = false;
    _version = NextVersion();
    for (auto* renderer : _touched)
        if (auto it = _index.find(renderer); it != _index.end()) _entries[it->second].Touched = false;
    _touched.clear();
    _instances.clear();
    for (auto& entry : _entries) {
        entry.Slot = -1;
        if (entry.Hidden == ALL_FACES) continue;
        entry.Slot = static_cast<std::int32_t>(_instances.size());
        _instances.push_back(InstanceOf(entry));
    }
    return _instances;
}

}  // namespace Engine
