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
                glm::vec2 screenSize, const std::function<void(CubeMove&)>& visit = {});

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
    };

    void Build(const std::vector<Engine::Handle<CubeMove>>& cubes,
               const std::function<void(CubeMove&)>& visit, bool keep);
    /// Brings the kept lattice up to date; false when it must be made again (every cube visited all the
    /// same).
    bool Keep(const std::vector<Engine::Handle<CubeMove>>& cubes,
              const std::function<void(CubeMove&)>& visit);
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
    glm::vec3 _eye{0.0f};      // in the arrangement
    glm::mat4 _toClip{1.0f};   // the arrangement's axes to the camera's clip space
};

}  // namespace Zorel
