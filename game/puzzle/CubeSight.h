// CubeSight: what the camera sees of the cubes in play. The cubes sit on their arrangement's unit
// lattice, so a cube hides another exactly when it fills a cell that the line of sight crosses: each
// sight line from a point on a face turned to the camera walks the lattice towards the eye
// (Levels::SightGrid, which the level tool's model player asks too). A point off the screen is not seen
// either.
//
// Built once for a question (the hint's choice, a tool's count), from the transforms alone, so headless
// runs see what the window shows. Cubes that have begun to leave hide nothing: they are on their way out.
#pragma once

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
    CubeSight(const std::vector<Engine::Handle<CubeMove>>& cubes, const Engine::Camera& camera,
              glm::vec2 screenSize);

    /// Whether any of `samples` x `samples` points on each face of the cube turned to the camera is seen.
    bool Seen(const CubeMove& cube, int samples = 3) const;
    /// The cube's seen area in screen pixels: of each face turned to the camera, its projected area times
    /// the share of its sample points that are seen.
    float SeenArea(const CubeMove& cube, int samples = 8) const;

  private:
    /// Seen area (or, with `any`, 1 at the first seen point): the one walk behind both questions.
    float Look(const CubeMove& cube, int samples, bool any) const;

    const Engine::Camera* _camera;
    glm::vec2 _screen;
    const Engine::Transform* _frame = nullptr;  // the arrangement
    glm::vec3 _origin{0.0f};                    // the lattice's cell 0 in the arrangement
    Levels::SightGrid _grid;
    glm::vec3 _eye{0.0f};     // in the arrangement
    glm::mat4 _toClip{1.0f};  // the arrangement's axes to the camera's clip space
};

}  // namespace Zorel
