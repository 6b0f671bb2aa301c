// StartView: where a player's eye is when a level starts, and the views a turn of the level gives, for
// the careful model player (LevelRating). The eye is the game's: the level root turned by the start yaw,
// the rig's pitch and field of view, framed as CameraFraming frames it on a 390x844 phone (the whole
// screen as the play area, its 4% margin). Positions are the level's own grid coordinates.
//
// A cube is seen from an eye when a point of one of its faces turned to the eye (the face's centre or
// one of four points 0.3 from it) has a clear line to the eye: no cube still in play on the way.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "game/levels/LevelData.h"
#include "game/levels/SightGrid.h"

namespace Zorel::Levels {

/// The start view's eye first, then the eyes after each turn in the order a player tries them: a
/// quarter turn about the vertical at a time, then the same four from below.
std::vector<glm::vec3> TurnViews(const LevelData& level);

/// Which cubes are in play on the level's grid, and whether one of them can be seen from an eye.
class Sightlines {
  public:
    explicit Sightlines(const LevelData& level);
    void Remove(int cube);
    bool Seen(int cube, glm::vec3 eye) const;

  private:
    std::vector<glm::ivec3> _positions;
    SightGrid _grid;  // each cell's cube by its index in the level
};

}  // namespace Zorel::Levels
