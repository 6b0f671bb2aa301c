// References by name path resolve at compile time to the object Find would give at run time: the first
// root of the name whose sub-tree holds the rest of the path, and below a root the first child of each
// name only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <boost/describe.hpp>

#include "engine/core/Runtime.h"
#include "engine/scene_io/SceneLibrary.h"
#include "engine/scene_io/TypeRegistry.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

class PathProbe : public Component {
  public:
    std::string Tag;
    Handle<GameObject> Deep;
    Handle<GameObject> Shallow;
    BOOST_DESCRIBE_CLASS(PathProbe, (Component), (Tag, Deep, Shallow), (), ())
};
ZOREL_REGISTER_COMPONENT(PathProbe);

TEST(SceneReferencePaths, ResolveAsFindDoesWithRepeatedNames) {
    auto dir = fs::temp_directory_path() / ("zorel_scene_paths_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "build.json") << R"({"scenes": ["s.json"]})";
    // The first A has a B without C; its second B has a C that Find never reaches; the second A has B/C.
    std::ofstream(dir / "s.json") << R"({"objects": [
        {"name": "Probe", "components": [{"type": "PathProbe",
            "fields": {"Deep": {"object": "A/B/C"}, "Shallow": {"object": "A/B"}}}]},
        {"name": "A", "children": [{"name": "B", "components": [{"type": "PathProbe", "fields": {"Tag": "first B"}}]},
                                   {"name": "B", "children": [{"name": "C", "components": [{"type": "PathProbe", "fields": {"Tag": "hidden C"}}]}]}]},
        {"name": "A", "children": [{"name": "B", "children": [{"name": "C", "components": [{"type": "PathProbe", "fields": {"Tag": "second A's C"}}]}]}]}]})";
    Runtime rt;
    SceneLibrary library(dir);
    rt.SetSceneSource(&library);
    rt.LoadSceneNow(0);
    auto* probe = rt.FindByPath("Probe")->GetComponent<PathProbe>();
    ASSERT_TRUE(probe->Deep);
    ASSERT_TRUE(probe->Shallow);
    EXPECT_EQ(probe->Deep->GetComponent<PathProbe>()->Tag, "second A's C");
    EXPECT_EQ(probe->Shallow->GetComponent<PathProbe>()->Tag, "first B");
    EXPECT_EQ(probe->Deep.Get(), rt.FindByPath("A/B/C"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace Engine
