// Object entries made by a registered expander: they stand where the {"expand": ...} entry stands,
// references run into them and out of them, and faults are placed in the scene file or in the file the
// expander read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <boost/describe.hpp>

#include "engine/core/Runtime.h"
#include "engine/scene_io/SceneError.h"
#include "engine/scene_io/SceneExpander.h"
#include "engine/scene_io/SceneLibrary.h"
#include "engine/scene_io/TypeRegistry.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

class Link : public Component {
  public:
    Handle<GameObject> To;
    BOOST_DESCRIBE_CLASS(Link, (Component), (To), (), ())
};
ZOREL_REGISTER_COMPONENT(Link);

// {"expand": "chain", "count": N, "file": F}: "Link 1" .. "Link N", each pointing at the next, the last
// at "Anchor". A file, when named, must exist under the content root; its text names the chain's parent.
const bool registered = [] {
    SceneExpanders::Register("chain", [](const ExpandRequest& r) {
        Binding::ExpectKeys(r.Entry, {"expand", "count", "file"}, r.Place);
        auto& count = r.Entry.at("count");
        Binding::Expect(count.is_number_unsigned(), count, "a count", PlaceOf(r.Place, "count"));
        if (r.Entry.contains("file") && !fs::exists(r.ContentRoot / r.Entry["file"].get<std::string>()))
            throw SceneError(r.Entry["file"].get<std::string>(), "", "not there");
        std::vector<Json> out;
        int n = count.get<int>();
        for (int i = 1; i <= n; ++i) {
            std::string to = i < n ? "Chain/Link " + std::to_string(i + 1) : "Anchor";
            Json link = {{"type", "Link"}, {"fields", {{"To", {{"object", to}}}}}};
            out.push_back({{"name", "Link " + std::to_string(i)}, {"components", Json::array({link})}});
        }
        return out;
    });
    return true;
}();

class SceneExpanderTest : public ::testing::Test {
  protected:
    SceneExpanderTest() {
        dir = fs::temp_directory_path() / ("zorel_scene_expander_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "build.json") << R"({"scenes": ["s.json"]})";
    }
    ~SceneExpanderTest() override { fs::remove_all(dir); }

    void Scene(const std::string& chainEntry) {
        std::ofstream(dir / "s.json") << R"({"objects": [
            {"name": "Before", "components": [{"type": "Link", "fields": {"To": {"object": "Chain/Link 2"}}}]},
            {"name": "Chain", "children": [)" +
                                             chainEntry + R"(, {"name": "Tail"}]},
            {"name": "Anchor"}]})";
    }
    std::string Error() {
        try {
            Runtime world;
            SceneLibrary library(dir);
        } catch (const SceneError& e) {
            return e.what();
        }
        return "accepted";
    }

    fs::path dir;
};

TEST_F(SceneExpanderTest, EntriesStandInTheirPlaceWithReferencesBothWays) {
    Scene(R"({"expand": "chain", "count": 3})");
    Runtime rt;
    SceneLibrary library(dir);
    rt.SetSceneSource(&library);
    rt.LoadSceneNow(0);
    auto* chain = rt.FindByPath("Chain");
    ASSERT_NE(chain, nullptr);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < chain->ChildCount(); ++i) names.push_back(chain->Child(i)->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Link 1", "Link 2", "Link 3", "Tail"}));
    EXPECT_EQ(rt.FindByPath("Before")->GetComponent<Link>()->To.Get(), rt.FindByPath("Chain/Link 2"));
    EXPECT_EQ(rt.FindByPath("Chain/Link 1")->GetComponent<Link>()->To.Get(), rt.FindByPath("Chain/Link 2"));
    EXPECT_EQ(rt.FindByPath("Chain/Link 3")->GetComponent<Link>()->To.Get(), rt.FindByPath("Anchor"));
}

TEST_F(SceneExpanderTest, FaultsArePlacedInTheSceneOrInTheFileRead) {
    auto scene = (dir / "s.json").string();
    struct Case {
        const char* Entry;
        std::string Message;
    };
    for (auto& c :
         {Case{R"({"expand": "nothing"})", scene + ": /objects/1/children/0/expand: no expander 'nothing'"},
          Case{R"({"expand": 7})",
               scene + ": /objects/1/children/0/expand: expected the name of an expander, got the number 7"},
          Case{R"({"expand": "chain", "count": "x"})",
               scene + ": /objects/1/children/0/count: expected a count, got a string"},
          // The one link has nothing after it; "Chain/Link 2", which Before names, is not there.
          Case{R"({"expand": "chain", "count": 1})",
               scene + ": /objects/0/components/0/fields/To/object: no object at 'Chain/Link 2'"},
          Case{R"({"expand": "chain", "count": 2, "file": "gone.txt"})", "gone.txt: /: not there"}}) {
        Scene(c.Entry);
        EXPECT_EQ(Error(), c.Message) << c.Entry;
    }
}

}  // namespace
}  // namespace Engine
