// Levels built when played: the scene's level expansion makes an empty root and a rig per level file and
// reads no file; switching a level on makes its cubes from the file, centred, with their blockers, the
// tutorial's late cube and the rig's place, or refuses a bad file with its place and builds nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene_io/Resources.h"
#include "engine/scene_io/SceneError.h"
#include "engine/scene_io/SceneLibrary.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelExpander.h"
#include "game/levels/LevelGenerator.h"
#include "game/puzzle/CubeMove.h"
#include "game/puzzle/LevelBuilder.h"
#include "game/puzzle/ManualRotate.h"
#include "game/puzzle/Tut.h"
#include "tests/game/LevelText.h"

namespace Zorel::Levels {
namespace {

namespace fs = std::filesystem;

// A content folder of one scene: a tutorial object and the level expansion of a.json and b.json.
class LevelBuilderTest : public ::testing::Test {
  protected:
    // The folder name joins the process id and the test's name, so test programs running side by
    // side don't share files. Only a.json is written here; b.json is listed in the scene as well,
    // and a test that wants the load to succeed must write it first.
    LevelBuilderTest() {
        dir = fs::temp_directory_path() / ("zorel_level_builder_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left behind by an earlier run could hold an old b.json, and the missing-file
        // test would then find it.
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "build.json") << R"({"scenes": ["s.json"]})";
        std::ofstream(dir / "s.json")
            << R"({"objects": [{"name": "Tutorial", "components": [{"type": "Tut"}]},
            {"expand": "levels", "files": ["a.json", "b.json"], "tutorial": "Tutorial"}]})";
        WriteLevelFile(dir / "a.json", Level({"5 0 0 0 +z"}));
    }
    ~LevelBuilderTest() override { fs::remove_all(dir); }

    // The content root is set before the library reads the folder. The runtime gets a raw pointer
    // while the fixture keeps ownership, so the source has to be set again on each call: a
    // repeated call, as in the loop over bad files, replaces the library.
    void Load() {
        Engine::Resources::SetContentRoot(dir);
        library = std::make_unique<Engine::SceneLibrary>(dir);
        rt.SetSceneSource(library.get());
        rt.LoadSceneNow(0);
    }
    Engine::GameObject* At(const std::string& path) { return rt.FindByPath(path); }
    // Dereferences the object unchecked, so the path must exist; a path that may be missing goes
    // through At and a null check.
    CubeMove* Move(const std::string& path) { return At(path)->GetComponent<CubeMove>(); }

    fs::path dir;
    Engine::LogCapture log;
    Engine::Runtime rt;
    std::unique_ptr<Engine::SceneLibrary> library;
};

TEST_F(LevelBuilderTest, ALevelIsMadeWhenFirstPlayedAndOnlyThen) {
    // An entry is id, position, direction, then the ids of its blockers: cube 3 stands at (2, 4,
    // 0), leaves along -y and waits on cube 2.
    auto level = Level({"1 0 0 0 +x", "2 2 0 0 +x 1", "3 2 4 0 -y 2"});
    // An id as written in the entries, not an index into Cubes.
    level.TutorialLateCube = 3;
    level.CameraDistance = 10.0f;
    WriteLevelFile(dir / "b.json", level);
    Load();
    // Files are read when played: a change after the load is what the level is made from.
    level.Cubes[0].Bump = Direction::NegY;
    WriteLevelFile(dir / "b.json", level);

    // The second name in the scene's file list, b.json, becomes Level 2.
    auto* root = At("Levels/Level 2");
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_NE(root->GetComponent<ManualRotate>(), nullptr);
    EXPECT_TRUE(root->Children().empty()) << "nothing is made before the level is played";
    EXPECT_TRUE(At("Levels/Level 1")->Children().empty());

    // The cubes are made inside this call: the checks below run without a frame in between.
    root->SetActive(true);
    ASSERT_EQ(root->Children().size(), 3u);
    auto* late = At("Levels/Level 2/Cube 3");
    ASSERT_NE(late, nullptr);
    // The centre is that of the bounds, not the mean of the cubes: x runs from 0 to 2 and y from 0
    // to 4, so the centre is (1, 2, 0), and (2, 4, 0) becomes (1, 2, 0). The mean x would be 4/3.
    EXPECT_EQ(late->GetTransform().LocalPosition(), glm::vec3(1.0f, 2.0f, 0.0f))
        << "centred on the arrangement";
    EXPECT_NE(late->GetComponent<Engine::BoxCollider>(), nullptr);
    EXPECT_FALSE(Move("Levels/Level 2/Cube 3")->Enabled()) << "the late cube waits for the tutorial";
    EXPECT_TRUE(Move("Levels/Level 2/Cube 1")->Enabled());
    EXPECT_EQ(Move("Levels/Level 2/Cube 3")->SlideDirection(), glm::vec3(0.0f, -1.0f, 0.0f));
    ASSERT_EQ(Move("Levels/Level 2/Cube 3")->InCubes().size(), 1u);
    // The blocker id 2 from the file has become a handle to the CubeMove of the cube built for it.
    EXPECT_EQ(Move("Levels/Level 2/Cube 3")->InCubes()[0].Get(), Move("Levels/Level 2/Cube 2"));
    EXPECT_TRUE(Move("Levels/Level 2/Cube 1")->InCubes().empty());
    ASSERT_NE(At("Levels/Level 2/Cube 3/Mesh"), nullptr);
    EXPECT_NE(At("Levels/Level 2/Cube 3/Mesh")->GetComponent<Engine::MeshRenderer>(), nullptr);
    EXPECT_TRUE(Move("Levels/Level 2/Cube 1")->IsActiveAndEnabled()) << "woken as a loaded cube is";

    // The file's camera distance of 10 becomes z = -10 on the rig with the level's number.
    EXPECT_FLOAT_EQ(At("Cameras/Camera 2")->GetTransform().LocalPosition().z, -10.0f);
    EXPECT_FALSE(At("Cameras/Camera 2")->ActiveSelf()) << "the controller switches the rig on";
    EXPECT_EQ(At("Cameras/Camera 1")->GetTransform().LocalPosition(), glm::vec3(0.0f))
        << "level 1 was not played";

    // Off and on again: made once.
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(root->Children().size(), 3u);
    // The capture has been listening since the fixture was made, so neither the load nor the build
    // logged a line.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LevelBuilderTest, ABadLevelFileIsRefusedWhenPlayedWithItsPlaceAndLeavesTheLevelEmpty) {
    struct Case {
        std::string Level;
        std::string Message;  // after the folder
    };
    // The places in the messages count from 0: /cubes/1/id is the id of the second cube. In each
    // case the JSON itself parses; what is wrong is a value in it.
    for (
        auto& c : {
            Case{
                R"({"name": "x", "cubes": [{"id": 1, "position": [0, 0, 0], "direction": "+x", "blockers": [4]}]})",
                "b.json: /cubes/0/blockers/0: blocker 4 is not a cube of the level"},
            Case{R"({"name": "x", "cubes": [{"id": 1, "position": [0, 0, 0], "direction": "+x"},
                                             {"id": 1, "position": [1, 0, 0], "direction": "+x"}]})",
                 "b.json: /cubes/1/id: the id is used by an earlier cube too"},
            Case{R"({"name": "x", "cubes": [{"id": 1, "position": [0, 0, 0], "direction": "+w"}]})",
                 "b.json: /cubes/0/direction: '+w' is not a direction (+x, -x, +y, -y, +z or -z)"},
            Case{
                R"({"name": "x", "tutorial": {"lateCube": 9}, "cubes": [{"id": 1, "position": [0, 0, 0], "direction": "+x"}]})",
                "b.json: /tutorial/lateCube: the tutorial's late cube 9 is not a cube of the level"},
        }) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the load.
        std::ofstream(dir / "b.json") << c.Level;
        Load();
        // Drops what earlier cases and this load logged, so the message found below must come from
        // switching the level on.
        log.Clear();
        At("Levels/Level 2")->SetActive(true);
        // The duplicate id and the late cube cases also hold a well-formed cube, and even that one
        // must not be built.
        EXPECT_TRUE(At("Levels/Level 2")->Children().empty()) << c.Message;
        EXPECT_TRUE(log.Contains((dir / c.Message).string())) << c.Message;
    }
}

// No b.json is written here. The load checks that a listed file exists, though it leaves the
// contents until the level is played, so this error is thrown rather than logged.
TEST_F(LevelBuilderTest, AListedFileThatIsMissingIsStillRefusedAtLoad) {
    try {
        Load();
        ADD_FAILURE() << "accepted a missing level file";
    } catch (const Engine::SceneError& e) {
        // The expansion is the scene's second object and b.json its second file, hence
        // /objects/1/files/1.
        EXPECT_EQ(std::string(e.what()),
                  (dir / "s.json: /objects/1/files/1: no level file 'b.json'").string());
    }
}

TEST(LevelCamera, ABiggerArrangementIsSeenFromFurtherAway) {
    // A level that sets no camera distance gets the default one, placed on the negative z side.
    EXPECT_FLOAT_EQ(CameraPosition(Level({"5 0 0 0 +z"})).z, -DefaultCameraDistance(Level({"5 0 0 0 +z"})));
    EXPECT_GT(DefaultCameraDistance(Generate(Options(Shape::Box, {8, 8, 8}, 1))),
              DefaultCameraDistance(Generate(Options(Shape::Box, {4, 4, 4}, 1))));
}

}  // namespace
}  // namespace Zorel::Levels
