// CubeSight: what the camera sees of the cubes in play. The cubes sit on their arrangement's unit
// lattice, so a cube hides another exactly when it fills a cell that the line of sight crosses: each
// sight line from a point on a face turned to the camera walks the lattice towards the eye
// (Levels::SightGrid, which the level tool's model player asks too). A point off the screen is not seen
// either.
//
// Made for a question (the hint's choice, a tool's count), from the transforms alone, so headless runs
// see what the window shows; Reset makes it again for the next question in the storage it holds. Cubes
// that have begun to leave hide nothing: they are on their way out.
//
// Update answers as Reset would, but keeps the lattice from one look to the next and reads a cube's
// transform again only when the cube's own flags say it may have changed: it has begun to leave, started
// or ended a bump, been switched on or off, left the list or been destroyed. This holds because a cube in
// play stays in its cell but while it bumps (its local position is its own: the arrangement turns above
// it). Anything the flags cannot vouch for (a new cube in the list, a new frame, a cell off the box, two
// cubes in one cell) makes the lattice again.
//
// Update also keeps which cubes of the list can leave now (Free, as Hint's IsFree says), reading a cube's
// freedom again only when its own flags changed or the cube it waits on changed. A blocked cube waits on
// its first blocker that has not begun to leave: the ones before it have, and a cube that has begun to
// leave never stops. So its freedom holds until that blocker's flags change (it begins to leave or is
// destroyed), and the blocker is watched through its own list entry. A cube waiting on a blocker the list
// does not hold is read again at every look; a cube struck off the list before it began to leave, or one
// whose leaving was taken back, makes it all again.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "game/levels/SightGrid.h"

class CubeMove;

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

namespace Zorel {

class CubeSight {
  public:
    /// Sees nothing until Reset.
    CubeSight() = default;
    CubeSight(const std::vector<Engine::Handle<CubeMove>>& cubes, const Engine::Camera& camera,
              glm::vec2 screenSize) {
        Reset(cubes, camera, screenSize);
    }
    /// Looks again, at `cubes` from `camera`, as a new CubeSight would, in the storage the last look
    /// held. `visit`, when given, is handed each cube of the list that still exists on the way: a caller's
    /// own scan of the cubes rides on the one walk, which on the biggest levels is most of the cost.
    void Reset(const std::vector<Engine::Handle<CubeMove>>& cubes, const Engine::Camera& camera,
               glm::vec2 screenSize, const std::function<void(CubeMove&)>& visit = {});
    /// As Reset, for a caller that asks again and again of one level (the hint): see the header comment.
    void Update(const std::vector<Engine::Handle<CubeMove>>& cubes, const Engine::Camera& camera,
                glm::vec2 screenSize);
    /// Update's: the cubes of the list that can leave now, in the list's order.
    const std::vector<CubeMove*>& Free() const { return _freeCubes; }

    /// Whether any of `samples` x `samples` points on each face of the cube turned to the camera is seen.
    bool Seen(const CubeMove& cube, int samples = 3) const;
    /// The cube's seen area in screen pixels: of each face turned to the camera, its projected area times
    /// the share of its sample points that are seen.
    float SeenArea(const CubeMove& cube, int samples = 8) const;

  private:
    // A cube of the list as Update last read it.
    struct Kept {
        Engine::ObjectId Id;
        glm::ivec3 Cell{0};
        std::uint8_t Flags = 0;  // FlagsOf the cube when last read
        bool Framed = false;     // in play with a parent: the first such cube sets the frame
        bool OnLattice = false;  // in play under the frame: Cell is filled
        bool Watch = false;      // its flags do not vouch for its cell: read again at every look
        std::uint32_t Slot = 0;  // its place in the list when the lattice was made: a key of the slot arrays
    };
    static constexpr std::int32_t NONE = -1;
    static constexpr std::uint8_t FREE = 1, WATCHED = 2;
    // An entry of a blocker's chain of waiters; stale once the waiter waits on another (Freedom::WaitsOn).
    struct Waiter {
        std::uint32_t Slot;
        std::int32_t Next;
    };

    void Build(const std::vector<Engine::Handle<CubeMove>>& cubes,
               const std::function<void(CubeMove&)>& visit, bool keep);
    /// Brings the kept lattice up to date; false when it must be made again (every cube visited all the
    /// same).
    bool Keep(const std::vector<Engine::Handle<CubeMove>>& cubes);
    /// Reads the freedom of the slot's cube again, and hangs it on the chain of the blocker it waits on.
    void Refree(std::uint32_t slot, CubeMove* cube);
    /// Reads again the freedom of every cube waiting on the slot's cube.
    void Release(std::uint32_t slot);
    /// The slot of the list entry for `id`, or NONE.
    std::int32_t SlotOf(Engine::ObjectId id) const;
    std::size_t TableStart(Engine::ObjectId id) const;
    /// Reads a cube's place again and moves it on the lattice; false when the lattice cannot take it.
    bool Reread(const CubeMove& cube, Kept& kept);
    void Aim(const Engine::Camera& camera, glm::vec2 screenSize);
    /// Seen area (or, with `any`, 1 at the first seen point): the one walk behind both questions.
    float Look(const CubeMove& cube, int samples, bool any) const;

    const Engine::Camera* _camera = nullptr;
    glm::vec2 _screen{0.0f};
    const Engine::Transform* _frame = nullptr;  // the arrangement
    glm::vec3 _origin{0.0f};                    // the lattice's cell 0 in the arrangement
    std::vector<glm::ivec3> _cells;             // the cubes' cells, kept for their storage
    Levels::SightGrid _grid;
    std::vector<Kept> _kept;   // Update's: one a list entry, in the list's order
    Engine::ObjectId _framer;  // the cube that set the frame and origin
    bool _keepable = false;    // whether Update may bring the lattice up to date
    // Update's freedom, by slot (see Kept::Slot).
    struct Freedom {
        Engine::ObjectId Id;
        CubeMove* Cube = nullptr;     // as last resolved; read only while its entry is in the list
        std::int32_t WaitsOn = NONE;  // the blocker's slot, or NONE (no chain: free, moving, left)
        std::int32_t Chain = NONE;    // the first of its waiters in _waiters, or NONE
        std::uint8_t State = 0;       // FREE (IsFree when last read), WATCHED (in _watched)
    };
    std::vector<Freedom> _slots;
    std::vector<Waiter> _waiters;           // the chains' links, stale ones included
    std::vector<std::uint32_t> _watched;    // slots waiting on a cube the list does not hold
    std::vector<std::uint32_t> _slotTable;  // slot + 1 of the entry for an id, hashed; 0 for none
    std::vector<CubeMove*> _freeCubes;
    glm::vec3 _eye{0.0f};     // in the arrangement
    glm::mat4 _toClip{1.0f};  // the arrangement's axes to the camera's clip space
};

}  // namespace Zorel
