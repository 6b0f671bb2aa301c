// The game scene's levels come from a folder: every .json file of it in the order of the names, the
// k-th as "Levels/Level k", and the game controller's list in its cyclic order, the first file played
// first.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/scene_io/SceneError.h"
#include "tests/game/PlayFixture.h"
#include "tests/support/TempDir.h"

namespace Zorel::Testing {
namespace {

// The test game's content, its hand-made levels replaced by a folder of three level files of one, two
// and three cubes, written out of name order, beside a file that is no level.
struct FolderContent {
    Engine::Testing::TempDir Dir{"level-folder"};
    FolderContent() {
        namespace fs = std::filesystem;
        fs::copy(TestGameContent(), Dir.Path(), fs::copy_options::recursive);
        auto scene = Scene();
        auto& objects = scene["objects"];
        auto& components = objects[0]["components"];
        components[0]["fields"].erase("level");
        nlohmann::json feed = {{"type", "LevelListFeed"}, {"fields", {{"list", {{"object", "Levels"}}}}}};
        components.insert(components.begin(), std::move(feed));
        objects.erase(std::remove_if(objects.begin(), objects.end(),
                                     [](auto& o) { return o["name"] == "Levels" || o["name"] == "Cameras"; }),
                      objects.end());
        objects.push_back({{"expand", "levels"}, {"folder", "levels"}});
        Write(scene);

        fs::create_directories(Dir.Path() / "levels");
        for (auto [name, count] : {std::pair{"c-three", 3}, {"a-one", 1}, {"b-two", 2}}) {
            nlohmann::json cubes = nlohmann::json::array();
            for (int i = 0; i < count; ++i)
                cubes.push_back({{"id", i + 1},
                                 {"position", {i, 0, 0}},
                                 {"direction", "+y"},
                                 {"blockers", nlohmann::json::array()}});
            std::ofstream(Dir.Path() / "levels" / (std::string(name) + ".json"))
                << nlohmann::json{{"name", name}, {"cubes", cubes}}.dump();
        }
        std::ofstream(Dir.Path() / "levels/README.txt") << "not a level";
    }
    nlohmann::json Scene() const {
        return nlohmann::json::parse(std::ifstream(Dir.Path() / "scenes/game.json"));
    }
    void Write(const nlohmann::json& scene) const {
        std::ofstream(Dir.Path() / "scenes/game.json") << scene.dump(1);
    }
};

class LevelFolderTest : public FolderContent, public PlayFixture {
  protected:
    LevelFolderTest() : PlayFixture(Dir.Path()) {}
};

TEST_F(LevelFolderTest, PlaysTheFilesInNameOrderThenCycles) {
    // The k-th file by name is Level k; the saved count 1 plays the first, then on in order and round.
    const int played[] = {1, 2, 3, 1, 2};
    for (int total = 1; total <= 5; ++total) {
        SaveController::SetLevelTotal(total);
        rt.LoadSceneNow(1);
        Frames(1);
        int k = played[total - 1];
        for (int n = 1; n <= 3; ++n) {
            EXPECT_EQ(Object(fmt::format("Levels/Level {}", n))->ActiveSelf(), n == k) << total << " " << n;
            EXPECT_EQ(Object(fmt::format("Cameras/Camera {}", n))->ActiveSelf(), n == k) << total << " " << n;
        }
        EXPECT_EQ(Controller()->CubeList.size(), static_cast<std::size_t>(k))
            << "level " << k << " is file " << k;
    }
    std::vector<std::string> names;
    for (auto& level : Controller()->Levels()) names.push_back(level.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"c-three", "a-one", "b-two"}));
    EXPECT_EQ(rt.FindByPath("Levels/Level 4"), nullptr) << "the text file is no level";
}

}  // namespace
}  // namespace Zorel::Testing

namespace Zorel::Testing {
namespace {

// The controller's links of old, to the level list and to the heart's sound, are refused when the
// scene is read, at their place: the list is fed by a LevelListFeed beside the controller now, and
// the sound is a HeartSound beside its AudioSource.
TEST(LevelFolderScene, TheControllersOldLinksAreRefusedAtTheirPlace) {
    for (auto [field, value] :
         {std::pair{"levelList", nlohmann::json{{"object", "Levels"}}},
          {"heartSound", {{"object", "Sounds/Success"}, {"component", "AudioSource"}}}}) {
        SCOPED_TRACE(field);
        FolderContent content;
        auto scene = content.Scene();
        scene["objects"][0]["components"][1]["fields"][field] = value;
        content.Write(scene);
        Engine::Runtime rt;
        try {
            Engine::SceneLibrary scenes(content.Dir.Path());
            ADD_FAILURE() << "the scene loaded";
        } catch (const Engine::SceneError& e) {
            EXPECT_NE(
                std::string(e.what()).find(fmt::format(
                    "/objects/0/components/1/fields/{}: GameController has no field '{}'", field, field)),
                std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
}  // namespace Zorel::Testing
