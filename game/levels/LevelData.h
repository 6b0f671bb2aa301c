// LevelData: one level as its file holds it - a name, cubes on an integer grid each with the one axis
// direction it leaves along and the ids of the cubes in its way, and how the camera frames it. The game
// makes a level's objects from its file when the level is first played (LevelBuilder); the authoring
// tool reads, checks and writes the same form.
//
//   {
//     "name": "First steps",
//     "cameraDistance": 10.6,              // optional; otherwise from the arrangement's size
//     "tutorial": {"lateCube": 3},         // optional; the tutorial level's cube that joins at step three
//     "hearts": 3,                         // optional, 1 to 9; a hard level: the bumps it allows
//     "cubes": [
//       {"id": 1, "position": [1, 0, 0], "direction": "+x", "blockers": []},
//       {"id": 2, "position": [0, 0, 0], "direction": "+x", "bump": "-y", "speed": 12, "blockers": [1]}
//     ]
//   }
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

namespace Zorel::Levels {

/// The six axis directions, in the order of their names: +x, -x, +y, -y, +z, -z.
enum class Direction { PosX, NegX, PosY, NegY, PosZ, NegZ };

constexpr int AxisOf(Direction d) {
    return static_cast<int>(d) / 2;
}
constexpr int SignOf(Direction d) {
    return static_cast<int>(d) % 2 == 0 ? 1 : -1;
}
constexpr Direction DirectionOf(int axis, int sign) {
    return static_cast<Direction>(axis * 2 + (sign > 0 ? 0 : 1));
}
std::string_view NameOf(Direction d);
std::optional<Direction> ParseDirection(std::string_view name);
glm::ivec3 VectorOf(Direction d);

struct LevelCube {
    int Id = 0;
    glm::ivec3 Position{0};
    Direction Dir = Direction::PosX;
    std::optional<Direction> Bump;
    std::optional<float> Speed;
    /// Nearest first, as the tool writes them.
    std::vector<int> Blockers;
};

struct LevelData {
    std::string Name;
    std::optional<float> CameraDistance;
    std::optional<int> TutorialLateCube;
    /// A hard level's allowance of bumps; none for a level played as any other.
    std::optional<int> Hearts;
    std::vector<LevelCube> Cubes;
};

inline constexpr int MAX_HEARTS = 9;

/// Reads the form above. Throws Engine::SceneError naming `shownAs` with a JSON pointer for a value of
/// the wrong form; ids, blockers and geometry are not checked here (see LevelGraph and the expander).
LevelData ParseLevel(const nlohmann::json& document, const std::string& shownAs);
LevelData ReadLevelFile(const std::filesystem::path& file, const std::string& shownAs);

/// The .json files of a level folder in the order the game plays them: by the bytes of their names, the
/// same on every system. Empty, with `error` set, when the folder cannot be listed.
std::vector<std::filesystem::path> LevelFilesIn(const std::filesystem::path& folder, std::error_code& error);

/// The file's text: fixed key order and one cube a line, so that files diff well and the same level
/// always gives the same bytes.
std::string WriteLevel(const LevelData& level);
/// Writes the whole text to a temporary file beside `file`, then renames it over `file`.
void WriteLevelFile(const std::filesystem::path& file, const LevelData& level);

}  // namespace Zorel::Levels
