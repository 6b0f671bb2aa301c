// Bad content is refused when the scene library is made, with one "file: place: reason" message.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include <boost/describe.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Runtime.h"
#include "engine/scene_io/SceneError.h"
#include "engine/scene_io/SceneLibrary.h"
#include "engine/scene_io/TypeRegistry.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

class Gem : public Asset {
  public:
    float Carats = 0;
    BOOST_DESCRIBE_CLASS(Gem, (Asset), (Carats), (), ())
};
// Registration is what lets "type": "Gem" in an asset file find the class.
ZOREL_REGISTER_ASSET(Gem);

// Has no fields of its own. It serves as the asset of the wrong type when Stone, a Gem pointer, is
// given Notes/Hello.
class Note : public Asset {};
ZOREL_REGISTER_ASSET(Note);

enum class Gait { Walk, Run };
// The names are matched as text and listed in this order in the message for an unknown enumerator:
// "Walk, Run".
BOOST_DESCRIBE_ENUM(Gait, Walk, Run)

struct Leg {
    std::string Name;
    Handle<GameObject> To;
};
BOOST_DESCRIBE_STRUCT(Leg, (), (Name, To))

class Marker : public Component {};
// Describes no fields, which brings out the "it has none" wording, and serves as the wrong kind of
// component for Peer.
ZOREL_REGISTER_COMPONENT(Marker);

// Carries one field for each kind of value whose checks the table exercises. Adding, renaming or
// reordering a described field changes the list in the "unknown field" message, which is compared
// in full.
class Probe : public Component {
  public:
    float Speed = 0;
    // The range is -128 to 127: the table refuses 128, one past the end, and the valid scene takes
    // -128.
    std::int8_t Small = 0;
    // Both -1 and 18446744073709551615, the largest 64-bit unsigned value, must be reported as
    // written. If either were converted first, the message would show a wrapped number or the
    // value would pass as 65535.
    std::uint16_t Count = 0;
    Gait Mode = Gait::Walk;
    glm::vec3 Offset{0.0f};
    // The constructor takes w first, so this is no rotation. Four zeros are refused because a
    // quaternion of length zero cannot be normalised.
    glm::quat Turn{1, 0, 0, 0};
    // Faults inside a list carry the element's index: the second leg's bad reference is placed at
    // /Legs/1/To/object.
    std::vector<Leg> Legs;
    Handle<GameObject> Target;
    // Authored by naming an object, but it refers to a Probe on that object. So B, which exists
    // without one, is a different fault from a path that leads nowhere.
    Handle<Probe> Peer;
    Gem* Stone = nullptr;
    BOOST_DESCRIBE_CLASS(Probe, (Component),
                         (Speed, Small, Count, Mode, Offset, Turn, Legs, Target, Peer, Stone), (), ())
};
ZOREL_REGISTER_COMPONENT(Probe);

struct BadContent {
    const char* What;
    // Keyed by path relative to the content directory. An entry with the name of a default file
    // replaces it, which is how some cases bring their own build.json.
    std::map<std::string, std::string> Files;  // beside a build list of s.json and a note asset
    std::string File;                          // the file the message names
    std::string Message;                       // what follows "file: "; a prefix when it ends in "..."

    // GoogleTest finds this by argument-dependent lookup and prints the case's description instead
    // of the bytes of the struct.
    friend void PrintTo(const BadContent& c, std::ostream* out) { *out << c.What; }
};

// A scene with object A holding a Probe with these fields, and an empty object B.
std::map<std::string, std::string> ProbeScene(const std::string& fields) {
    // The argument is pasted between the braces of "fields", so it is a list of members without
    // braces of its own, such as "Speed": 1. A comes first with Probe as its only component, which
    // the path in F relies on.
    return {{"s.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {)" + fields +
                           R"(}}]}, {"name": "B"}]})"}};
}
std::map<std::string, std::string> SceneText(const std::string& text) {
    return {{"s.json", text}};
}

// Wraps from the inside out: depth 150 gives 151 objects, each but the innermost holding the next
// as its only child. The text is otherwise valid, so the depth is all there is to refuse.
std::string Nested(int depth) {
    std::string text = R"({"name": "N"})";
    for (int i = 0; i < depth; ++i) text = R"({"name": "N", "children": [)" + text + "]}";
    return R"({"objects": [)" + text + "]}";
}

// Must be defined above the table: within one source file, such objects are initialised in order
// of definition, and the table's messages are built from this string.
const std::string F = "/objects/0/components/0/fields";

const BadContent kCases[] = {
    {"syntax error, placed by line and column",
     SceneText("{\n  \"objects\": [\n    {\"name\": \"A\",,}\n  ]\n}"), "s.json",
     "3:18: syntax error while parsing object key..."},
    {"number too large for JSON", SceneText("{\"objects\": [{\"name\": \"A\", \"scale\": 1e400}]}"), "s.json",
     "1:37: number overflow parsing '1e400'"},
    {"scene not an object", SceneText("[]"), "s.json",
     "/: expected a scene object {\"name\": ..., \"objects\": [...]}, got an array"},
    {"misspelt scene key", SceneText(R"({"objetcs": []})"), "s.json",
     "/objetcs: unknown key 'objetcs' (expected name, objects)"},
    {"misspelt object key", SceneText(R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})"), "s.json",
     "/objects/0/postion: unknown key 'postion' (expected name, active, position, rotation, scale, "
     "components, "
     "children)"},
    {"object without a name", SceneText(R"({"objects": [{"name": "A", "children": [{}]}]})"), "s.json",
     "/objects/0/children/0/name: expected a name, got null"},
    {"name with a slash", SceneText(R"({"objects": [{"name": "A/B"}]})"), "s.json",
     "/objects/0/name: an object name cannot contain '/'"},
    {"wrong transform value", SceneText(R"({"objects": [{"name": "A", "position": [0, "1", 0]}]})"), "s.json",
     "/objects/0/position/1: expected a number, got a string"},
    {"wrong scale", SceneText(R"({"objects": [{"name": "A", "scale": "big"}]})"), "s.json",
     "/objects/0/scale: expected a number or [x, y, z], got a string"},
    {"unknown component type", SceneText(R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})"),
     "s.json", "/objects/0/components/0/type: unknown component type 'Nope'"},
    {"enabled not a boolean",
     SceneText(R"({"objects": [{"name": "A", "components": [{"type": "Marker", "enabled": "yes"}]}]})"),
     "s.json", "/objects/0/components/0/enabled: expected true or false, got a string"},
    {"field on a type without fields",
     SceneText(R"({"objects": [{"name": "A", "components": [{"type": "Marker", "fields": {"X": 1}}]}]})"),
     "s.json", "/objects/0/components/0/fields/X: Marker has no field 'X' (it has none)"},
    {"fields not an object",
     SceneText(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": []}]}]})"), "s.json",
     F + ": expected an object of fields, got an array"},
    {"unknown field", ProbeScene(R"("Sped": 1)"), "s.json",
     F + "/Sped: Probe has no field 'Sped' (fields: Speed, Small, Count, Mode, Offset, Turn, Legs, Target, "
         "Peer, "
         "Stone)"},
    {"wrong value type", ProbeScene(R"("Speed": "fast")"), "s.json",
     F + "/Speed: expected a number, got a string"},
    {"integer too large", ProbeScene(R"("Small": 128)"), "s.json",
     F + "/Small: 128 is outside the range of int8 (-128 to 127)"},
    {"negative unsigned", ProbeScene(R"("Count": -1)"), "s.json",
     F + "/Count: -1 is outside the range of uint16 (0 to 65535)"},
    {"huge unsigned", ProbeScene(R"("Count": 18446744073709551615)"), "s.json",
     F + "/Count: 18446744073709551615 is outside the range of uint16 (0 to 65535)"},
    {"fraction for an integer", ProbeScene(R"("Count": 1.5)"), "s.json",
     F + "/Count: expected an integer, got the number 1.5"},
    {"unknown enumerator", ProbeScene(R"("Mode": "Fly")"), "s.json",
     F + "/Mode: 'Fly' is not one of Walk, Run"},
    {"vector of the wrong length", ProbeScene(R"("Offset": [1, 2])"), "s.json",
     F + "/Offset: expected an array of 3 numbers, got an array"},
    {"zero quaternion", ProbeScene(R"("Turn": [0, 0, 0, 0])"), "s.json",
     F + "/Turn: a rotation needs a non-zero quaternion"},
    {"misspelt euler", ProbeScene(R"("Turn": {"eular": [0, 0, 0]})"), "s.json",
     F + "/Turn/eular: unknown key 'eular' (expected euler)"},
    {"reference to nothing", ProbeScene(R"("Target": {"object": "A/Nowhere"})"), "s.json",
     F + "/Target/object: no object at 'A/Nowhere'"},
    {"reference as a bare string", ProbeScene(R"("Target": "B")"), "s.json",
     F + "/Target: expected {\"object\": path} or null, got a string"},
    {"component on an object reference", ProbeScene(R"("Target": {"object": "B", "component": "Probe"})"),
     "s.json", F + "/Target/component: unknown key 'component' (expected object)"},
    {"object without the component", ProbeScene(R"("Peer": {"object": "B"})"), "s.json",
     F + "/Peer: 'B' has no Probe"},
    {"component of another kind", ProbeScene(R"("Peer": {"object": "A", "component": "Marker"})"), "s.json",
     F + "/Peer/component: a Marker is not a Probe"},
    {"reference to nothing inside a list", ProbeScene(R"("Legs": [{"Name": "a"}, {"To": {"object": "Q"}}])"),
     "s.json", F + "/Legs/1/To/object: no object at 'Q'"},
    {"unknown asset", ProbeScene(R"("Stone": {"asset": "Gems/Nope"})"), "s.json",
     F + "/Stone/asset: no asset 'Gems/Nope'"},
    {"asset of another type", ProbeScene(R"("Stone": {"asset": "Notes/Hello"})"), "s.json",
     F + "/Stone/asset: 'Notes/Hello' is a Note, not a Gem"},
    {"hierarchy too deep", SceneText(Nested(150)), "s.json", "/objects/0/children/0/children/0/..."},
    {"missing scene file",
     {{"build.json", R"({"scenes": ["s.json", "gone.json"]})"}, {"s.json", "{}"}},
     "build.json",
     "/scenes/1: no scene file 'gone.json'"},
    {"empty build",
     {{"build.json", R"({"scenes": []})"}},
     "build.json",
     "/scenes: the build lists no scenes"},
    {"bad asset field",
     {{"s.json", "{}"}, {"assets/Gems/Bad.json", R"({"type": "Gem", "fields": {"Carats": "x"}})"}},
     "assets/Gems/Bad.json",
     "/fields/Carats: expected a number, got a string"},
    {"unknown asset type",
     {{"s.json", "{}"}, {"assets/Rock.json", R"({"type": "Rock"})"}},
     "assets/Rock.json",
     "/type: unknown asset type 'Rock'"},
};

// GoogleTest makes a new fixture object for each case, so every case gets its own directory, and
// no file of one case can reach the next.
class SceneErrorsTest : public ::testing::TestWithParam<BadContent> {
  protected:
    SceneErrorsTest() {
        static int counter = 0;
        // The process id keeps test processes running side by side apart; the counter keeps the
        // cases of one process apart.
        dir = fs::temp_directory_path() /
              ("zorel_scene_errors_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // An earlier process with the same id may have left files here that would mix with this
        // case's. Removing a path that does not exist is no error.
        fs::remove_all(dir);
    }
    ~SceneErrorsTest() override { fs::remove_all(dir); }

    void Write(const std::string& relative, const std::string& text) {
        // A file stream does not create missing directories, so the parents come first.
        fs::create_directories((dir / relative).parent_path());
        // Opening truncates, so a later write to the same name replaces the earlier text. The
        // temporary stream closes at the end of the statement, before the library reads the file.
        std::ofstream(dir / relative) << text;
    }

    fs::path dir;
};

TEST_P(SceneErrorsTest, IsRefusedWithFilePlaceAndReason) {
    const BadContent& c = GetParam();
    // The defaults go in first so that the case's own files, written after them, win.
    Write("build.json", R"({"scenes": ["s.json"]})");
    Write("assets/Notes/Hello.json", R"({"type": "Note"})");
    for (auto& [name, text] : c.Files) Write(name, text);

    // The library names files by their path under the directory it was given, so that directory
    // has to be put in front.
    std::string expected = (dir / c.File).string() + ": " + c.Message;
    bool prefix = expected.ends_with("...");
    // Cuts the three dots, which only mark a prefix and are not part of the message.
    if (prefix) expected.resize(expected.size() - 3);
    try {
        Runtime world;
        // Construction alone has to throw; no scene is loaded. An exception of another type is not
        // caught here and fails the test.
        SceneLibrary library(dir);
        ADD_FAILURE() << "accepted; expected " << expected;
    } catch (const SceneError& e) {
        std::string what = e.what();
        if (prefix)
            EXPECT_TRUE(what.starts_with(expected)) << what << "\ndoes not start with\n" << expected;
        else
            EXPECT_EQ(what, expected);
        // Checked apart from the text, since in the prefix cases the end of the message is not
        // compared at all.
        EXPECT_EQ(what.find('\n'), std::string::npos) << "one line";
    }
}

// GoogleTest allows only letters, digits and underscores in these names and wants them unique.
// "wrong scale" becomes "wrong_scale", so two descriptions must differ in more than their
// punctuation.
INSTANTIATE_TEST_SUITE_P(Scene, SceneErrorsTest, ::testing::ValuesIn(kCases), [](const auto& test) {
    std::string name;
    // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
    for (const char* p = test.param.What; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

// Without this, a fault in the shared fixture text could make the table's cases fail to load for
// the wrong reason.
TEST(SceneErrors, AValidSceneBesideTheBadOnesLoads) {
    // The table's fixtures differ from this one only in the broken part.
    auto dir = fs::temp_directory_path() / ("zorel_scene_valid_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "assets/Gems");
    std::ofstream(dir / "build.json") << R"({"scenes": ["s.json"]})";
    std::ofstream(dir / "assets/Gems/Ruby.json") << R"({"type": "Gem", "fields": {"Carats": 2.5}})";
    // Small and Count sit on the edges of their ranges, so a limit drawn one too tight shows up
    // here. Peer names A, the object that holds this very Probe.
    std::ofstream(dir / "s.json") << ProbeScene(
                                         R"("Speed": 1, "Small": -128, "Count": 65535, "Mode": "Run",
                                            "Offset": [1, 2, 3], "Turn": {"euler": [0, 0, 0]},
                                            "Legs": [{"Name": "a", "To": {"object": "B"}}],
                                            "Target": {"object": "B"}, "Peer": {"object": "A"},
                                            "Stone": {"asset": "Gems/Ruby"})")
                                         .at("s.json");
    Runtime world;
    // The braces matter: SceneLibrary(dir) as a statement would declare a new variable called dir
    // instead of loading the directory.
    EXPECT_NO_THROW(SceneLibrary{dir});
    fs::remove_all(dir);
}

}  // namespace
}  // namespace Engine
