// The game scene's levels come from a folder: every .json file of it in the order of the names, the
// k-th as "Levels/Level k", and the game controller's list in its cyclic order, the first file played
// first.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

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
        auto file = Dir.Path() / "scenes/game.json";
        auto scene = nlohmann::json::parse(std::ifstream(file));
        auto& objects = scene["objects"];
        auto& fields = objects[0]["components"][0]["fields"];
        fields.erase("level");
        fields["levelList"] = {{"object", "Levels"}};
        objects.erase(std::remove_if(objects.begin(), objects.end(),
                                     [](auto& o) { return o["name"] == "Levels" || o["name"] == "Cameras"; }),
                      objects.end());
        objects.push_back({{"expand", "levels"}, {"folder", "levels"}});
        std::ofstream(file) << scene.dump(1);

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
