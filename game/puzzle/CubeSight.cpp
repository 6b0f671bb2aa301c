#include "game/puzzle/CubeSight.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/CameraProjection.h"
#include "game/puzzle/CubeMove.h"

namespace Zorel {

namespace {

// Beyond this many lattice cells (a spread-out arrangement) the sight lines ignore cover rather than
// spend the memory (four bytes a cell).
constexpr long long MAX_CELLS = 1LL << 24;
// Sight lines leave a face this far out, so that they start in the cell in front of it.
constexpr float OFF_THE_FACE = 1e-3f;

bool InPlay(const CubeMove& cube) {
    return cube.GetGameObject().ActiveInHierarchy() && !cube.IsComplete;
}

// A cube's own flags, which Update reads in place of its object and transform.
constexpr std::uint8_t COMPLETE = 1, MOVING = 2, ACTIVE = 4, GONE = 8;

std::uint8_t FlagsOf(const CubeMove& cube) {
    return static_cast<std::uint8_t>((cube.IsComplete ? COMPLETE : 0) | (cube.IsMoving() ? MOVING : 0) |
                                     (cube.IsActiveAndEnabled() ? ACTIVE : 0));
}

// A cube that has begun to leave is out of play wherever it is. One in play vouches for its cell only
// while it is at rest and switched on: a bump moves it, and a switched-off component says nothing of
// whether its object is active.
bool Watched(std::uint8_t flags) {
    return !(flags & COMPLETE) && ((flags & MOVING) || !(flags & ACTIVE));
}

}  // namespace

void CubeSight::Reset(const std::vector<Engine::Handle<CubeMove>>& cubes, const Engine::Camera& camera,
                      glm::vec2 screenSize, const std::function<void(CubeMove&)>& visit) {
    Build(cubes, visit, false);
    Aim(camera, screenSize);
}

void CubeSight::Update(const std::vector<Engine::Handle<CubeMove>>& cubes, const Engine::Camera& camera,
                       glm::vec2 screenSize) {
    if (!_keepable || !Keep(cubes)) Build(cubes, {}, true);
    _freeCubes.clear();
    for (auto& entry : _kept)
        if (_slots[entry.Slot].State & FREE) _freeCubes.push_back(_slots[entry.Slot].Cube);
    Aim(camera, screenSize);
}

void CubeSight::Build(const std::vector<Engine::Handle<CubeMove>>& cubes,
                      const std::function<void(CubeMove&)>& visit, bool keep) {
    _frame = nullptr;
    _origin = glm::vec3(0.0f);
    _eye = glm::vec3(0.0f);
    _toClip = glm::mat4(1.0f);
    _framer = {};
    _keepable = false;  // until made: a throw on the way leaves nothing to keep
    _cells.clear();
    if (keep) {
        _kept.clear();
        _slots.clear();
        _kept.reserve(cubes.size());
        _slots.reserve(cubes.size());
    }
    for (auto& handle : cubes) {
        Kept kept{.Id = handle.Id(), .Flags = GONE};
        auto* cube = handle.Get();
        if (keep) {
            kept.Slot = static_cast<std::uint32_t>(_slots.size());
            _slots.push_back({.Id = handle.Id(), .Cube = cube});
        }
        if (cube) {
            if (visit) visit(*cube);
            kept.Flags = FlagsOf(*cube);
            kept.Watch = Watched(kept.Flags);
            auto* parent = InPlay(*cube) ? cube->GetGameObject().Parent() : nullptr;
            if (parent) {
                kept.Framed = true;
                glm::vec3 p = cube->GetGameObject().GetTransform().LocalPosition();
                if (!_frame) {
                    _frame = &parent->GetTransform();
                    _origin = p - glm::round(p);
                    _framer = handle.Id();
                }
                if (&parent->GetTransform() == _frame) {
                    kept.OnLattice = true;
                    kept.Cell = glm::ivec3(glm::round(p - _origin));
                    _cells.push_back(kept.Cell);
                }
            }
        }
        if (keep) _kept.push_back(kept);
    }
    bool distinct = _grid.Reset(_cells, MAX_CELLS);  // none without a frame
    if (!keep) return;
    // Open addressing at most half full: the engine's ids run far beyond the list's length.
    std::size_t size = 16;
    while (size < 2 * _slots.size()) size *= 2;
    _slotTable.assign(size, 0u);
    for (std::uint32_t slot = 0; slot < _slots.size(); ++slot) {
        std::size_t at = TableStart(_slots[slot].Id);
        while (_slotTable[at] != 0 && !(_slots[_slotTable[at] - 1].Id == _slots[slot].Id))
            at = (at + 1) & (size - 1);
        _slotTable[at] = slot + 1;  // of two entries for one cube, the last
    }
    _waiters.clear();
    _waiters.reserve(_slots.size());
    _watched.clear();
    for (std::uint32_t slot = 0; slot < _slots.size(); ++slot) Refree(slot, _slots[slot].Cube);
    _keepable = _frame && _grid.Covers() && distinct;
}

std::size_t CubeSight::TableStart(Engine::ObjectId id) const {
    auto key = (static_cast<std::uint64_t>(id.Index) << 32 | id.Generation) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(key >> 32) & (_slotTable.size() - 1);
}

std::int32_t CubeSight::SlotOf(Engine::ObjectId id) const {
    for (std::size_t at = TableStart(id);; at = (at + 1) & (_slotTable.size() - 1)) {
        auto slot = _slotTable[at];
        if (slot == 0) return NONE;
        if (_slots[slot - 1].Id == id) return static_cast<std::int32_t>(slot - 1);
    }
}

void CubeSight::Refree(std::uint32_t slot, CubeMove* cube) {
    auto& state = _slots[slot].State;
    state &= static_cast<std::uint8_t>(~FREE);
    _slots[slot].WaitsOn = NONE;
    // As IsFree, which asks for the blocker only of a cube at rest in play.
    if (!cube || cube->IsComplete || cube->IsMoving()) return;
    auto* blocker = cube->FirstBlocker();
    if (!blocker) {
        state |= FREE;
        return;
    }
    if (state & WATCHED) return;  // read again at every look all the same
    auto on = SlotOf(blocker->Id());
    if (on == NONE) {
        state |= WATCHED;
        _watched.push_back(slot);
        return;
    }
    _slots[slot].WaitsOn = on;
    _waiters.push_back({slot, _slots[static_cast<std::size_t>(on)].Chain});
    _slots[static_cast<std::size_t>(on)].Chain = static_cast<std::int32_t>(_waiters.size() - 1);
}

void CubeSight::Release(std::uint32_t slot) {
    auto link = _slots[slot].Chain;
    _slots[slot].Chain = NONE;
    while (link != NONE) {
        Waiter waiter = _waiters[static_cast<std::size_t>(link)];  // Refree may grow the pool
        link = waiter.Next;
        if (_slots[waiter.Slot].WaitsOn == static_cast<std::int32_t>(slot))
            Refree(waiter.Slot, static_cast<CubeMove*>(Engine::Object::Resolve(_slots[waiter.Slot].Id)));
    }
}

bool CubeSight::Keep(const std::vector<Engine::Handle<CubeMove>>& cubes) {
    _keepable = false;  // until brought up to date: a throw on the way makes it all again next time
    std::size_t next = 0, kept = 0;
    const CubeMove* framer = nullptr;
    Engine::ObjectId framerId;
    bool framerRead = false;  // read again in this look: it may have moved (a bump)
    // An entry struck off must have begun to leave (or be gone): one that has not may still block a cube
    // the list holds, and no entry watches it any more.
    auto strike = [this](const Kept& entry) {
        if (entry.OnLattice) _grid.Clear(entry.Cell);
        return (entry.Flags & (COMPLETE | GONE)) != 0;
    };
    for (auto& handle : cubes) {
        auto* cube = handle.Get();
        // Entries the list no longer holds were struck off since the last look.
        while (next < _kept.size() && !(_kept[next].Id == handle.Id()))
            if (!strike(_kept[next++])) return false;
        if (next == _kept.size()) return false;  // a cube the last look did not have
        // Compacted in place as it goes: an entry moves down only past those struck off.
        if (kept != next) _kept[kept] = _kept[next];
        Kept& entry = _kept[kept++];
        ++next;
        _slots[entry.Slot].Cube = cube;
        if (!cube) {
            if (entry.Flags != GONE) {
                if (entry.OnLattice) _grid.Clear(entry.Cell);
                entry = Kept{.Id = entry.Id, .Flags = GONE, .Slot = entry.Slot};
                Refree(entry.Slot, nullptr);
                Release(entry.Slot);
            }
        } else if (auto flags = FlagsOf(*cube); flags != entry.Flags || entry.Watch) {
            bool left = (flags & COMPLETE) && !(entry.Flags & COMPLETE);
            if ((entry.Flags & COMPLETE) && !(flags & COMPLETE)) return false;  // its leaving taken back
            if (flags != entry.Flags) {
                Refree(entry.Slot, cube);
                if (left) Release(entry.Slot);
            }
            entry.Flags = flags;
            entry.Watch = Watched(flags);
            if (!Reread(*cube, entry)) return false;
            if (entry.Framed && !framer) framerRead = true;
        }
        if (entry.Framed && !framer) {
            framer = cube;
            framerId = entry.Id;
        }
    }
    for (; next < _kept.size(); ++next)
        if (!strike(_kept[next])) return false;
    _kept.resize(kept);
    for (auto slot : _watched) Refree(slot, static_cast<CubeMove*>(Engine::Object::Resolve(_slots[slot].Id)));
    // The first cube in play sets the frame and the origin (a bump shifts the origin with it): a new
    // first one, or one read again, must give the same.
    if (!framer) return false;
    if (!(framerId == _framer) || framerRead) {
        auto* parent = framer->GetGameObject().Parent();
        glm::vec3 p = framer->GetGameObject().GetTransform().LocalPosition();
        if (&parent->GetTransform() != _frame || p - glm::round(p) != _origin) return false;
        _framer = framerId;
    }
    _keepable = true;
    return true;
}

bool CubeSight::Reread(const CubeMove& cube, Kept& kept) {
    if (kept.OnLattice) _grid.Clear(kept.Cell);
    kept.Framed = kept.OnLattice = false;
    auto* parent = InPlay(cube) ? cube.GetGameObject().Parent() : nullptr;
    if (!parent) return true;
    kept.Framed = true;
    if (&parent->GetTransform() != _frame) return true;
    kept.Cell = glm::ivec3(glm::round(cube.GetGameObject().GetTransform().LocalPosition() - _origin));
    kept.OnLattice = true;
    // Off the box, or into a cell another cube fills: the lattice is made again.
    return _grid.Fill(kept.Cell, 0);
}

void CubeSight::Aim(const Engine::Camera& camera, glm::vec2 screenSize) {
    _camera = &camera;
    _screen = screenSize;
    if (!_frame) return;
    _eye = _frame->InverseTransformPoint(camera.GetGameObject().GetTransform().Position());
    _toClip = Engine::ProjectionMatrix(camera, screenSize.x / screenSize.y) * Engine::ViewMatrix(camera) *
              _frame->LocalToWorldMatrix();
}

float CubeSight::Look(const CubeMove& cube, int samples, bool any) const {
    if (!_frame || samples < 1 || !InPlay(cube)) return 0.0f;
    auto* parent = cube.GetGameObject().Parent();
    if (!parent || &parent->GetTransform() != _frame) return 0.0f;
    bool covered = _grid.Covers();
    glm::vec3 p = cube.GetGameObject().GetTransform().LocalPosition();
    auto onScreen = [&](glm::vec3 local) -> std::optional<glm::vec2> {
        glm::vec4 clip = _toClip * glm::vec4(local, 1.0f);
        if (clip.w <= _camera->NearClip) return std::nullopt;
        glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return glm::vec2((ndc.x + 1.0f) * 0.5f * _screen.x, (1.0f - ndc.y) * 0.5f * _screen.y);
    };
    float seenArea = 0.0f;
    for (int a = 0; a < 3; ++a) {
        for (float side : {1.0f, -1.0f}) {
            glm::vec3 n(0.0f), u(0.0f), v(0.0f);
            n[a] = side;
            u[(a + 1) % 3] = 1.0f;
            v[(a + 2) % 3] = 1.0f;
            glm::vec3 centre = p + 0.5f * n;
            if (glm::dot(_eye - centre, n) <= 0.0f) continue;  // turned away
            // Pressed against a neighbour: every sight line from it starts in that cube.
            if (covered && _grid.At(glm::ivec3(glm::round(p - _origin + n))) >= 0) continue;
            float faceArea = 0.0f;
            if (!any) {
                glm::vec3 corners[4] = {centre - 0.5f * u - 0.5f * v, centre + 0.5f * u - 0.5f * v,
                                        centre + 0.5f * u + 0.5f * v, centre - 0.5f * u + 0.5f * v};
                glm::vec2 seen[4];
                bool behind = false;
                for (int k = 0; k < 4; ++k) {
                    auto at = onScreen(corners[k]);
                    if (!at)
                        behind = true;
                    else
                        seen[k] = *at;
                }
                if (behind) continue;
                for (int k = 0; k < 4; ++k)
                    faceArea += seen[k].x * seen[(k + 1) % 4].y - seen[(k + 1) % 4].x * seen[k].y;
                faceArea = std::abs(faceArea) * 0.5f;
            }
            int clear = 0;
            for (int i = 0; i < samples; ++i) {
                for (int k = 0; k < samples; ++k) {
                    float s = (static_cast<float>(i) + 0.5f) / static_cast<float>(samples) - 0.5f;
                    float t = (static_cast<float>(k) + 0.5f) / static_cast<float>(samples) - 0.5f;
                    glm::vec3 point = centre + s * u + t * v + OFF_THE_FACE * n;
                    // The lattice first: a covered face is most often covered by the cell in front of it.
                    if (covered && !_grid.LineIsClear(point - _origin, _eye - _origin)) continue;
                    auto at = onScreen(point);
                    if (!at || at->x < 0.0f || at->y < 0.0f || at->x > _screen.x || at->y > _screen.y)
                        continue;
                    if (any) return 1.0f;
                    ++clear;
                }
            }
            seenArea += faceArea * static_cast<float>(clear) / static_cast<float>(samples * samples);
        }
    }
    return seenArea;
}

bool CubeSight::Seen(const CubeMove& cube, int samples) const {
    return Look(cube, samples, true) > 0.0f;
}

float CubeSight::SeenArea(const CubeMove& cube, int samples) const {
    return Look(cube, samples, false);
}

}  // namespace Zorel
