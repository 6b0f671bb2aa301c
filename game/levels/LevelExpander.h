// LevelExpander: the game scene's {"expand": "levels", "folder": "levels", "tutorial": "Tutorial"} entry
// (or "files": [...] in place of the folder). Each level file, in the order of the file names (or as
// listed), becomes "Levels/Level K" (authored inactive, turned by a ManualRotate) holding "Cube ID" per
// cube - a box collider for taps, a CubeMove whose inCubes are the listed blockers, and a first child
// "Mesh" with the cube's MeshRenderer - and "Cameras/Camera K", the rig that frames it. The "Levels"
// root carries the LevelList the game controller plays from. The arrangement is centred on the level
// root. Blockers stay as authored: the game never works them out.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/levels/LevelData.h"

namespace Zorel::Levels {

/// The "Levels" and "Cameras" object entries for the levels in play order. `tutorialPath`, when not
/// empty, is the object whose Tut every cube reports to as it leaves; `playAreaPath`, when not empty, the
/// UI object each level's camera frames its arrangement in (the whole screen otherwise). Throws Engine::SceneError naming
/// `files[k]` for a repeated id or an unknown blocker.
std::vector<nlohmann::json> ExpandLevels(const std::vector<LevelData>& levels,
                                         const std::vector<std::string>& files,
                                         const std::string& tutorialPath,
                                         const std::string& playAreaPath = "");

/// The distance of the camera from the arrangement when the level gives none: the whole of it in view
/// on a portrait screen.
float DefaultCameraDistance(const LevelData& level);

}  // namespace Zorel::Levels
