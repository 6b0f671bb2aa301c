// LevelExpander: the game scene's {"expand": "levels", "folder": "levels", "tutorial": "Tutorial"} entry
// (or "files": [...] in place of the folder). Each level file, in the order of the file names (or as
// listed), becomes "Levels/Level K", authored inactive, turned by a ManualRotate, with the LevelBuilder
// that makes its cubes when it is first played (the file is not read before), and "Cameras/Camera K",
// the rig that frames it. The "Levels" root carries the LevelList the game controller plays from.
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include <nlohmann/json.hpp>

#include "game/levels/LevelData.h"
#include "game/levels/LevelGraph.h"

namespace Zorel::Levels {

// A three-quarter view: the rig looks down on the arrangement, which starts turned about the vertical,
// so that a cube shows its top and two sides and depth reads at a glance. The framing on the rig then
// moves it to fit the screen it is shown on. The level tool's careful player looks from the same view.
inline constexpr float CAMERA_PITCH_DEGREES = 30.0f;
inline constexpr float START_YAW_DEGREES = -35.0f;
inline constexpr float CAMERA_FIELD_OF_VIEW = 50.0f;

/// The "Levels" and "Cameras" object entries for the level files in play order. `tutorialPath`, when
/// not empty, is the object whose Tut every cube reports to as it leaves.
/// `playAreaPath`, when not empty, is the UI object each level's camera frames its arrangement in (the
/// whole screen otherwise).
std::vector<nlohmann::json> ExpandLevelFiles(const std::vector<std::string>& files,
                                             const std::string& tutorialPath,
                                             const std::string& playAreaPath = "");

/// Each cube's listed blockers as indices into the level's cubes. Throws Engine::SceneError naming
/// `file` at the first rule broken that leaves the level unplayable (CheckRules, the level tool's
/// rules): a repeated id, an unknown blocker, blockers in a cycle, an unknown late tutorial cube.
BlockerGraph CheckLevel(const LevelData& level, const std::string& file);

/// The middle of the arrangement's bounding box: the level root's origin.
glm::vec3 Centre(const LevelData& level);
/// Where the level's rig stands, below the level root's parent, looking at the arrangement.
glm::vec3 CameraPosition(const LevelData& level);

/// The distance of the camera from the arrangement when the level gives none: the whole of it in view
/// on a portrait screen.
float DefaultCameraDistance(const LevelData& level);

}  // namespace Zorel::Levels
