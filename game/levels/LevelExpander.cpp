/*
 * Turns the scene's "levels" entry into two object trees, the levels and their cameras, and holds
 * the geometry and the check used on a level once it is loaded. ExpandEntry validates the entry,
 * gathers the file paths through LevelFiles and passes them to ExpandLevelFiles, which builds the
 * JSON from the paths alone. The trees and the play list find each other only by path, so the
 * names "Levels/Level K" and "Cameras/Camera K" must stay the same wherever they are written. The
 * pitch is shared too, by the camera's rotation and by CameraPosition.
 */
#include "game/levels/LevelExpander.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/scene_io/FieldBinder.h"
#include "engine/scene_io/SceneError.h"
#include "engine/scene_io/SceneExpander.h"
#include "game/levels/LevelGraph.h"

namespace Zorel::Levels {
namespace {

using Json = nlohmann::json;
using Engine::PlaceOf;

// Fits the bounding sphere across a 9:16 portrait view with a margin; never closer than the nearest rig.
constexpr float CAMERA_DISTANCE_PER_RADIUS = 4.3f;
// Decides for any radius below about 1.95, which is 8.4 / 4.3.
constexpr float CAMERA_MIN_DISTANCE = 8.4f;

// The field's type says which component; only the path is written.
Json Reference(std::string path) {
    Json o = Json::object();
    o.emplace("object", std::move(path));
    return o;
}

// The listed files, or every .json file of the folder in the order of their names.
std::vector<std::filesystem::path> LevelFiles(const Engine::ExpandRequest& request) {
    namespace B = Engine::Binding;
    auto& entry = request.Entry;
    std::vector<std::filesystem::path> paths;
    // True when both keys are there or neither is: exactly one must be given.
    if (entry.contains("folder") == entry.contains("files"))
        B::Fail(request.Place, "the entry needs either 'folder' or 'files'");
    if (entry.contains("folder")) {
        auto place = PlaceOf(request.Place, "folder");
        B::Expect(entry["folder"].is_string(), entry["folder"], "the folder of the level files", place);
        auto folder = (request.ContentRoot / entry["folder"].get<std::string>()).lexically_normal();
        std::error_code error;
        paths = LevelFilesIn(folder, error);
        // LevelFilesIn returns an empty list for a folder it cannot list as well as for one
        // without levels, so the error is tested first to tell the two apart.
        if (error) B::Fail(place, "cannot list '" + entry["folder"].get<std::string>() + "'");
        if (paths.empty()) B::Fail(place, "no level files in '" + entry["folder"].get<std::string>() + "'");
        return paths;
    }
    auto filesPlace = PlaceOf(request.Place, "files");
    auto& list = entry["files"];
    B::Expect(list.is_array() && !list.empty(), list, "an array of level files", filesPlace);
    // The order of the list becomes the order of play; nothing is sorted here, and a file listed
    // twice makes two levels.
    for (std::size_t i = 0; i < list.size(); ++i) {
        B::Expect(list[i].is_string(), list[i], "a level file path", PlaceOf(filesPlace, i));
        auto path = (request.ContentRoot / list[i].get<std::string>()).lexically_normal();
        std::error_code error;
        // With an error code passed, a path that cannot be examined gives false instead of
        // throwing, and is reported as a missing file at its own index.
        if (!std::filesystem::is_regular_file(path, error))
            B::Fail(PlaceOf(filesPlace, i), "no level file '" + list[i].get<std::string>() + "'");
        paths.push_back(std::move(path));
    }
    return paths;
}

std::vector<Json> ExpandEntry(const Engine::ExpandRequest& request) {
    namespace B = Engine::Binding;
    auto& entry = request.Entry;
    B::ExpectKeys(entry, {"expand", "folder", "files", "tutorial", "playArea"}, request.Place);
    // A missing key gives an empty string, which ExpandLevelFiles takes to mean that there is no
    // such object.
    auto path = [&](const char* key, const char* what) {
        if (!entry.contains(key)) return std::string();
        B::Expect(entry[key].is_string(), entry[key], what, PlaceOf(request.Place, key));
        return entry[key].get<std::string>();
    };
    std::string tutorial = path("tutorial", "the path of the tutorial object");
    std::string playArea = path("playArea", "the path of the UI object the levels are framed in");
    std::vector<std::string> files;
    for (auto& file : LevelFiles(request)) files.push_back(file.string());
    return ExpandLevelFiles(files, tutorial, playArea);
}

// The initialiser does the registering while the program's statics are set up, so no call is
// needed elsewhere; the constant only gives it something to set.
const bool registered = [] {
    Engine::SceneExpanders::Register("levels", ExpandEntry);
    return true;
}();

// The game controller's order: level k at index k, the last level at index 0 (see LevelList).
Json PlayList(const std::vector<std::string>& files) {
    Json list = Json::array();
    for (std::size_t k = 0; k < files.size(); ++k) {
        // With three files the list runs Level 3, Level 1, Level 2; with one file, index 0 is
        // Level 1.
        std::size_t number = k == 0 ? files.size() : k;
        // Numbers count from 1 and files from 0. The name shown is the file's name without its
        // extension, not the "name" inside it, as the file is not opened here.
        list.push_back({{"Name", std::filesystem::path(files[number - 1]).stem().string()},
                        {"Obj", Reference(fmt::format("Levels/Level {}", number))},
                        {"CameraObj", Reference(fmt::format("Cameras/Camera {}", number))}});
    }
    return list;
}

}  // namespace

// Five cubes in a row have their centre at the third; an end cube's far corner is (2.5, 0.5, 0.5)
// away, a radius of about 2.6, so the distance is about 11.2. A single cube has a radius of about
// 0.87 and gets the minimum, 8.4.
float DefaultCameraDistance(const LevelData& level) {
    glm::vec3 centre = Centre(level);
    float radius = 0.0f;
    // Out to the far corner of each cube.
    for (auto& c : level.Cubes)
        radius = std::max(radius, glm::length(glm::abs(glm::vec3(c.Position) - centre) + 0.5f));
    return std::max(CAMERA_MIN_DISTANCE, CAMERA_DISTANCE_PER_RADIUS * radius);
}

// Needs at least one cube: the bounds start inside out so that the first cube sets both, and
// without one they would stay at the int limits. The result may lie between cells, as 1.5 for
// cubes from 0 to 3.
glm::vec3 Centre(const LevelData& level) {
    glm::ivec3 lo{std::numeric_limits<int>::max()}, hi{std::numeric_limits<int>::min()};
    for (auto& c : level.Cubes) {
        lo = glm::min(lo, c.Position);
        hi = glm::max(hi, c.Position);
    }
    return (glm::vec3(lo) + glm::vec3(hi)) * 0.5f;
}

glm::vec3 CameraPosition(const LevelData& level) {
    float distance = level.CameraDistance.value_or(DefaultCameraDistance(level));
    // The distance is measured along z, not along the line of sight. Raising the rig by distance *
    // tan(pitch) puts the origin on the axis of a camera pitched down by that angle: at distance
    // 10 it stands about 5.77 up.
    return {0.0f, distance * std::tan(glm::radians(CAMERA_PITCH_DEGREES)), -distance};
}

BlockerGraph CheckLevel(const LevelData& level, const std::string& file) {
    // The level tool's rules, those without which the level cannot be played: the first one broken.
    BlockerGraph graph;
    // The same call fills the graph that is returned. A broken rule that still leaves the level
    // playable is passed over.
    for (auto& broken : CheckRules(level, {.PlayableOnly = true}, graph))
        if (!broken.Playable) throw Engine::SceneError(file, broken.Place, broken.Reason);
    return graph;
}

std::vector<Json> ExpandLevelFiles(const std::vector<std::string>& files, const std::string& tutorialPath,
                                   const std::string& playAreaPath) {
    Json levelRoots = Json::array(), cameras = Json::array();
    for (std::size_t k = 0; k < files.size(); ++k) {
        auto name = fmt::format("Level {}", k + 1);
        auto cameraName = fmt::format("Camera {}", k + 1);
        // The builder refers to its camera and the camera's framing refers back to its level, so
        // both names are made before either object.
        Json fields = {{"File", files[k]}, {"Camera", Reference("Cameras/" + cameraName)}};
        if (!tutorialPath.empty()) fields["Tutorial"] = tutorialPath;
        Json builder = {{"type", "LevelBuilder"}, {"fields", std::move(fields)}};
        // In nlohmann's braces, a list of pairs that each start with a string becomes an object;
        // Json::array says outright where an array is meant.
        levelRoots.push_back({{"name", name},
                              {"active", false},
                              {"rotation", {{"euler", Json::array({0.0f, START_YAW_DEGREES, 0.0f})}}},
                              {"components", Json::array({{{"type", "ManualRotate"}}, std::move(builder)})}});
        Json framing = {{"arrangement", Reference("Levels/" + name)}};
        // Without a play area both keys are left out, not written empty. With one, the same path
        // goes in twice, as an object reference and as plain text.
        if (!playAreaPath.empty()) {
            framing.emplace("playArea", Reference(playAreaPath));
            framing.emplace("playAreaPath", playAreaPath);
        }
        cameras.push_back(
            {{"name", cameraName},
             {"active", false},
             {"rotation", {{"euler", Json::array({CAMERA_PITCH_DEGREES, 0.0f, 0.0f})}}},
             {"components",
              Json::array({{{"type", "Camera"}, {"fields", {{"FieldOfView", CAMERA_FIELD_OF_VIEW}}}},
                           {{"type", "CameraFraming"}, {"fields", std::move(framing)}}})}});
    }
    Json levelsEntry = Json::object(), camerasEntry = Json::object();
    // This name and "Cameras" below are the first parts of the paths in PlayList and in the
    // references above.
    levelsEntry.emplace("name", "Levels");
    levelsEntry.emplace("components",
                        Json::array({{{"type", "LevelList"}, {"fields", {{"Levels", PlayList(files)}}}}}));
    levelsEntry.emplace("children", std::move(levelRoots));
    camerasEntry.emplace("name", "Cameras");
    camerasEntry.emplace("children", std::move(cameras));
    // Pushed one by one because a braced list would copy both trees: its elements are const and
    // cannot be moved from.
    std::vector<Json> entries;
    entries.push_back(std::move(levelsEntry));
    entries.push_back(std::move(camerasEntry));
    return entries;
}

}  // namespace Zorel::Levels
