/*
 * Turns level files into LevelData and back, and lists the level files of a folder. Reading runs
 * from ReadLevelFile through ParseLevel, which checks the outer fields itself and hands each cube
 * to ReadCube and the small readers under it. A reader that refuses a value throws with the
 * value's place, and ParseLevel alone adds the file's name to that error. Writing runs the other
 * way: WriteLevel makes the text and WriteLevelFile puts it on disk, so a key added to one
 * direction must be added to the other.
 */
#include "game/levels/LevelData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>

#include <fmt/format.h>

#include "engine/scene_io/FieldBinder.h"
#include "engine/scene_io/JsonFile.h"
#include "engine/scene_io/SceneError.h"

namespace Zorel::Levels {
namespace {

using Engine::PlaceOf;
using Engine::Binding::Expect;
using Engine::Binding::ExpectKeys;
using Engine::Binding::Fail;
using Json = nlohmann::json;

// The order must match the Direction enum: NameOf indexes by the enum's value and ParseDirection
// casts the index back, so "-y" at index 3 is NegY.
constexpr std::array<std::string_view, 6> DIRECTION_NAMES{"+x", "-x", "+y", "-y", "+z", "-z"};
// Grid coordinates stay well inside int so that sums and differences of two never overflow.
constexpr std::int64_t COORDINATE_LIMIT = 1'000'000;

// A place in the level file, made into its text only when a value there is refused: a load reads every
// value of thousands of cubes and refuses none.
class Place {
  public:
    // Not explicit, so that a plain literal such as "/hearts" can be passed where a reader takes a
    // Place.
    Place(const char* root) : _root(root) {}
    // A child keeps a pointer to its parent and a view of its key, so both must outlive it. A
    // temporary built in a reader's argument list does, as it lives until that call ends.
    Place(const Place& parent, std::string_view key) : _parent(&parent), _key(key) {}
    Place(const Place& parent, std::size_t index) : _parent(&parent), _index(index), _isIndex(true) {}
    // Climbs to the root and joins the parts on the way back: index 4 under "/cubes", then the key
    // "position", gives /cubes/4/position.
    std::string Text() const {
        if (!_parent) return std::string(_root);
        return _isIndex ? PlaceOf(_parent->Text(), _index) : PlaceOf(_parent->Text(), _key);
    }

  private:
    // Null marks the root, the one kind of place that uses _root.
    const Place* _parent = nullptr;
    std::string_view _root, _key;
    std::size_t _index = 0;
    bool _isIndex = false;
};

void Require(bool ok, const Json& j, std::string_view what, const Place& place) {
    if (!ok) Expect(false, j, what, place.Text());
}

// Looks the keys up itself and calls ExpectKeys only once an unknown one turns up, so the place's
// text is not built for a good cube.
void RequireKeys(const Json& j, std::initializer_list<std::string_view> keys, const Place& place) {
    for (auto& [key, value] : j.items())
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) ExpectKeys(j, keys, place.Text());
}

// The bounds must lie within int, or the cast at the end could change the value; hi must also be 0
// or more and below the 64-bit limit, for the unsigned comparison and for hi + 1.
int ReadInt(const Json& j, std::int64_t lo, std::int64_t hi, const Place& place) {
    Require(j.is_number_integer(), j, "a whole number", place);
    auto v = j.get<std::int64_t>();
    // A huge unsigned number wraps when read as signed: 18446744073709551611 would come out as -5
    // and pass for a coordinate. Setting it to hi + 1 makes the range check refuse it.
    if (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)) v = hi + 1;
    if (v < lo || v > hi) Fail(place.Text(), fmt::format("expected a whole number from {} to {}", lo, hi));
    return static_cast<int>(v);
}

float ReadPositive(const Json& j, const Place& place) {
    Require(j.is_number(), j, "a number", place);
    double v = j.get<double>();
    // Written as !(v > 0.0) so that a NaN is refused too. The last test keeps the cast below in
    // range: 1e39 is a finite double but more than a float can hold.
    if (!(v > 0.0) || !std::isfinite(v) || v > std::numeric_limits<float>::max())
        Fail(place.Text(), "expected a number above 0");
    return static_cast<float>(v);
}

Direction ReadDirection(const Json& j, const Place& place) {
    Require(j.is_string(), j, "a direction (+x, -x, +y, -y, +z or -z)", place);
    const auto& name = j.get_ref<const std::string&>();
    auto d = ParseDirection(name);
    if (!d) Fail(place.Text(), "'" + name + "' is not a direction (+x, -x, +y, -y, +z or -z)");
    return *d;
}

// The order of the checks matters: the value must be an object before its keys are looked at, and
// a needed key must be present before it is read, since operator[] on a const Json has no defined
// result for a missing key.
LevelCube ReadCube(const Json& j, const Place& place) {
    Require(j.is_object(), j, "a cube {\"id\": ..., \"position\": ..., \"direction\": ...}", place);
    RequireKeys(j, {"id", "position", "direction", "bump", "speed", "blockers"}, place);
    LevelCube c;
    for (auto key : {"id", "position", "direction"})
        if (!j.contains(key)) Fail(place.Text(), fmt::format("a cube needs '{}'", key));
    c.Id = ReadInt(j["id"], 1, std::numeric_limits<int>::max(), Place(place, "id"));
    auto& p = j["position"];
    const Place positionPlace(place, "position");
    // The size is settled first because the loop below reads exactly three elements.
    Require(p.is_array() && p.size() == 3, p, "[x, y, z]", positionPlace);
    int xyz[3];
    for (std::size_t k = 0; k < 3; ++k)
        xyz[k] = ReadInt(p[k], -COORDINATE_LIMIT, COORDINATE_LIMIT, Place(positionPlace, k));
    c.Position = {xyz[0], xyz[1], xyz[2]};
    c.Dir = ReadDirection(j["direction"], Place(place, "direction"));
    // An absent option stays empty rather than taking a default, so WriteLevel leaves it out
    // again.
    if (j.contains("bump")) c.Bump = ReadDirection(j["bump"], Place(place, "bump"));
    if (j.contains("speed")) c.Speed = ReadPositive(j["speed"], Place(place, "speed"));
    // A cube without the key ends up the same as one with an empty array. The ids are held to the
    // range of an id but not looked up among the cubes.
    if (j.contains("blockers")) {
        auto& b = j["blockers"];
        const Place blockersPlace(place, "blockers");
        Require(b.is_array(), b, "an array of cube ids", blockersPlace);
        c.Blockers.reserve(b.size());
        for (std::size_t k = 0; k < b.size(); ++k)
            c.Blockers.push_back(ReadInt(b[k], 1, std::numeric_limits<int>::max(), Place(blockersPlace, k)));
    }
    return c;
}

// Shortest text that reads back as the same float.
std::string FloatText(float v) {
    return fmt::format("{}", v);
}

}  // namespace

std::string_view NameOf(Direction d) {
    return DIRECTION_NAMES[static_cast<std::size_t>(d)];
}

// Matches the whole name exactly, sign and lower case included; anything else gives nullopt, which
// ReadDirection turns into an error.
std::optional<Direction> ParseDirection(std::string_view name) {
    for (std::size_t i = 0; i < DIRECTION_NAMES.size(); ++i)
        if (DIRECTION_NAMES[i] == name) return static_cast<Direction>(i);
    return std::nullopt;
}

// For -y, value 3, the axis is 3 / 2 = 1 and the sign is -1 as 3 is odd, which gives (0, -1, 0).
glm::ivec3 VectorOf(Direction d) {
    glm::ivec3 v{0};
    v[AxisOf(d)] = SignOf(d);
    return v;
}

LevelData ParseLevel(const Json& doc, const std::string& shownAs) {
    LevelData level;
    // The readers know only the place inside the document; the catch below joins it with shownAs,
    // so callers see a SceneError for a refused field.
    try {
        Expect(doc.is_object(), doc, "a level {\"name\": ..., \"cubes\": [...]}", "");
        ExpectKeys(doc, {"name", "cameraDistance", "tutorial", "hearts", "cubes"}, "");
        if (!doc.contains("name")) Fail("", "a level needs a 'name'");
        Expect(doc["name"].is_string(), doc["name"], "a string", "/name");
        level.Name = doc["name"].get<std::string>();
        if (doc.contains("cameraDistance"))
            level.CameraDistance = ReadPositive(doc["cameraDistance"], "/cameraDistance");
        if (doc.contains("tutorial")) {
            auto& t = doc["tutorial"];
            Expect(t.is_object(), t, "{\"lateCube\": ID}", "/tutorial");
            ExpectKeys(t, {"lateCube"}, "/tutorial");
            if (t.contains("lateCube"))
                level.TutorialLateCube =
                    ReadInt(t["lateCube"], 1, std::numeric_limits<int>::max(), "/tutorial/lateCube");
        }
        if (doc.contains("hearts")) level.Hearts = ReadInt(doc["hearts"], 1, MAX_HEARTS, "/hearts");
        if (!doc.contains("cubes")) Fail("", "a level needs 'cubes'");
        auto& cubes = doc["cubes"];
        Expect(cubes.is_array(), cubes, "an array of cubes", "/cubes");
        // Centre and the camera distance worked out from it need at least one cube.
        if (cubes.empty()) Fail("/cubes", "a level needs at least one cube");
        level.Cubes.reserve(cubes.size());
        const Place cubesPlace("/cubes");
        for (std::size_t i = 0; i < cubes.size(); ++i)
            level.Cubes.push_back(ReadCube(cubes[i], Place(cubesPlace, i)));
    } catch (const Engine::FieldError& e) {
        throw Engine::SceneError(shownAs, e.Place(), e.Reason());
    }
    return level;
}

LevelData ReadLevelFile(const std::filesystem::path& file, const std::string& shownAs) {
    return ParseLevel(Engine::ReadJsonFile(file, shownAs), shownAs);
}

std::string WriteLevel(const LevelData& level) {
    std::string out = "{\n";
    // The name goes through dump for its quotes and escapes; the rest is put together by hand to
    // keep one cube a line. Doubled braces in the formats below stand for single ones.
    out += fmt::format("  \"name\": {},\n", Json(level.Name).dump());
    if (level.CameraDistance)
        out += fmt::format("  \"cameraDistance\": {},\n", FloatText(*level.CameraDistance));
    if (level.TutorialLateCube)
        out += fmt::format("  \"tutorial\": {{\"lateCube\": {}}},\n", *level.TutorialLateCube);
    if (level.Hearts) out += fmt::format("  \"hearts\": {},\n", *level.Hearts);
    out += "  \"cubes\": [\n";
    for (std::size_t i = 0; i < level.Cubes.size(); ++i) {
        auto& c = level.Cubes[i];
        out += fmt::format("    {{\"id\": {}, \"position\": [{}, {}, {}], \"direction\": \"{}\"", c.Id,
                           c.Position.x, c.Position.y, c.Position.z, NameOf(c.Dir));
        if (c.Bump) out += fmt::format(", \"bump\": \"{}\"", NameOf(*c.Bump));
        if (c.Speed) out += fmt::format(", \"speed\": {}", FloatText(*c.Speed));
        out += ", \"blockers\": [";
        for (std::size_t k = 0; k < c.Blockers.size(); ++k)
            out += fmt::format("{}{}", k ? ", " : "", c.Blockers[k]);
        // JSON allows no comma after the last element, so the last cube ends without one.
        out += i + 1 < level.Cubes.size() ? "]},\n" : "]}\n";
    }
    out += "  ]\n}\n";
    return out;
}

// The old file stays as it was until the rename, so a write that fails part way does not damage
// it.
void WriteLevelFile(const std::filesystem::path& file, const LevelData& level) {
    auto text = WriteLevel(level);
    auto temporary = file;
    temporary += ".tmp";
    bool written = false;
    {
        // The inner block closes the stream before the rename or removal, which some systems
        // refuse for an open file. Binary mode keeps each line end a single byte on every
        // platform.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Text may still sit in the stream's buffer, so it is pushed out before the state is read;
        // otherwise a failed write could go unseen.
        out.flush();
        written = static_cast<bool>(out);
    }
    std::error_code error;
    if (!written) {
        // A full disk must not leave the half-written file behind.
        std::filesystem::remove(temporary, error);
        throw std::runtime_error(file.string() + ": cannot write the level file");
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw std::runtime_error(file.string() + ": cannot replace the level file");
    }
}

// Looks at the folder itself, not at folders within it.
std::vector<std::filesystem::path> LevelFilesIn(const std::filesystem::path& folder, std::error_code& error) {
    std::vector<std::filesystem::path> paths;
    error.clear();
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->path().extension() == ".json" && it->is_regular_file(error)) paths.push_back(it->path());
    // A listing that broke off part way is dropped, so that the caller does not take half a folder
    // for the whole.
    if (error) return {};
    // Directory order is unspecified. Comparing names as text puts "10.json" before "2.json", so
    // numbered files need leading zeros to play in number order.
    std::sort(paths.begin(), paths.end(),
              [](auto& a, auto& b) { return a.filename().string() < b.filename().string(); });
    return paths;
}

}  // namespace Zorel::Levels
