// The renderer's instance list and its hidden-cube culling: faces against a lattice neighbour, cubes
// enclosed on all sides, cubes off the lattice or turned at an angle, and the work done per frame when
// cubes move, leave or the whole arrangement turns.
#include <gtest/gtest.h>

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Runtime.h"
#include "engine/gfx/InstanceSet.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshRenderer.h"

namespace Engine {
namespace {

constexpr std::uint8_t Bit(CubeFace f) {
    return static_cast<std::uint8_t>(1u << f);
}

class InstanceSetTest : public ::testing::Test {
  protected:
    InstanceSetTest() {
        auto* root = GameObject::Create("Levels");
        arrangement = GameObject::Create("Level", root);
    }
    InstanceSet& Set() { return rt.Service<InstanceSet>(); }
    MeshRenderer* Cube(glm::vec3 at, GameObject* parent = nullptr) {
        auto* go = GameObject::Create("Cube", parent ? parent : arrangement);
        go->GetTransform().SetLocalPosition(at);
        return go->AddComponent<MeshRenderer>();
    }
    std::uint8_t Hidden(const MeshRenderer* r) { return Set().HiddenFaces(*r); }
    /// A block of n x n x n unit cubes from the origin.
    std::vector<MeshRenderer*> Block(int n) {
        std::vector<MeshRenderer*> cubes;
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y)
                for (int z = 0; z < n; ++z) cubes.push_back(Cube(glm::vec3(x, y, z)));
        return cubes;
    }

    Runtime rt;
    GameObject* arrangement;
};

// Headless nothing collects: levels made and destroyed one after another must not leave their
// renderers waiting for ever (a long session's memory grew by every cube it ever showed).
TEST_F(InstanceSetTest, WithoutADrawTheWaitingListsStayBoundedByTheSet) {
    Cube(glm::vec3(0.0f));  // a renderer that stays, as the persistent scene's would
    for (int level = 0; level < 500; ++level) {
        auto* root = GameObject::Create("Level", arrangement);
        for (int i = 0; i < 27; ++i) Cube(glm::vec3(i % 3, i / 3 % 3, i / 9), root);
        rt.Frame(1.0 / 60.0);
        Object::Destroy(root);
        rt.Frame(1.0 / 60.0);
    }
    EXPECT_EQ(Set().Count(), 1u);
    EXPECT_LE(Set().Pending(), 2 * (2 * Set().Count() + 64));
    EXPECT_EQ(Set().Collect().size(), 1u);  // what stays is drawn as ever
    EXPECT_EQ(Set().Pending(), 0u);
}

TEST_F(InstanceSetTest, FacesAgainstANeighbourAreHiddenAndAnEnclosedCubeIsNotDrawn) {
    auto* left = Cube({-1, 0, 0});
    auto* middle = Cube({0, 0, 0});
    auto* right = Cube({1, 0, 0});
    auto* alone = Cube({5, 5, 5});
    EXPECT_EQ(Set().Collect().size(), 4u);
    EXPECT_EQ(Hidden(left), Bit(FacePosX));
    EXPECT_EQ(Hidden(middle), Bit(FacePosX) | Bit(FaceNegX));
    EXPECT_EQ(Hidden(right), Bit(FaceNegX));
    EXPECT_EQ(Hidden(alone), 0);

    // The block arrives where the row stands, then the row moves away: the block's corner, which found
    // its cell held by the row's middle cube, takes it over.
    auto cubes = Block(3);
    Set().Collect();
    EXPECT_EQ(Hidden(cubes[0]), 0) << "not on a cell of its own yet";
    for (auto* r : {left, middle, right}) r->GetGameObject().GetTransform().Translate({0, 0, -10});
    Set().Collect();
    EXPECT_EQ(Hidden(cubes[13]), ALL_FACES) << "the centre of a 3x3x3 block";
    EXPECT_EQ(Hidden(cubes[0]), Bit(FacePosX) | Bit(FacePosY) | Bit(FacePosZ)) << "a corner";
    EXPECT_EQ(Set().Collect().size(), 4u + 26u) << "all but the centre";
}

TEST_F(InstanceSetTest, OnlyLatticeCubesTurnedByQuarterTurnsHideFacesAndOnlyInTheirArrangement) {
    struct Case {
        const char* Name;
        glm::vec3 Position;
        glm::quat Rotation;
        const char* Mesh;
        std::uint8_t Hidden;  // of the cube under test, its neighbour standing at +x
    };
    const glm::quat none(1, 0, 0, 0);
    const glm::quat quarterY = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const Case cases[] = {
        {"on the lattice", {0, 0, 0}, none, "Cube", Bit(FacePosX)},
        // Turned a quarter about y, the face that looks along +x is its own +z face.
        {"a quarter turn", {0, 0, 0}, quarterY, "Cube", Bit(FacePosZ)},
        {"a half unit off, still a lattice point", {0, 0.5f, 0}, none, "Cube", 0},
        {"mid-slide", {0.3f, 0, 0}, none, "Cube", 0},
        {"turned at an angle", {0, 0, 0}, glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)), "Cube", 0},
        {"another mesh", {0, 0, 0}, none, "Sphere", 0},
    };
    for (const auto& c : cases) {
        Runtime world;
        auto* root = GameObject::Create("Levels");
        auto* level = GameObject::Create("Level", root);
        auto* neighbour = GameObject::Create("Neighbour", level)->AddComponent<MeshRenderer>();
        neighbour->GetTransform().SetLocalPosition({1, 0, 0});
        auto* go = GameObject::Create("Cube", level);
        go->GetTransform().SetLocalPosition(c.Position);
        go->GetTransform().SetLocalRotation(c.Rotation);
        auto* cube = go->AddComponent<MeshRenderer>();
        cube->Mesh = c.Mesh;
        auto& set = world.Service<InstanceSet>();
        set.Collect();
        EXPECT_EQ(set.HiddenFaces(*cube), c.Hidden) << c.Name;
        EXPECT_EQ(set.HiddenFaces(*neighbour), c.Hidden ? Bit(FaceNegX) : 0) << c.Name << ": the neighbour";
    }
    // The same lattice point in another arrangement is no neighbour.
    auto* here = Cube({0, 0, 0});
    auto* other = GameObject::Create("Other", arrangement->Parent());
    auto* there = Cube({1, 0, 0}, other);
    Set().Collect();
    EXPECT_EQ(Hidden(here), 0);
    EXPECT_EQ(Hidden(there), 0);
}

TEST_F(InstanceSetTest, ACubeLeavingADenseBlockCostsOnlyItsNeighboursAndShowsWhatWasBehindIt) {
    auto cubes = Block(10);
    EXPECT_EQ(Set().Collect().size(), 1000u - 512u) << "only the shell";
    EXPECT_EQ(Set().LastRecomputed(), 1000u);
    Set().Collect();
    EXPECT_EQ(Set().LastMeasured(), 0u) << "nothing changed, nothing looked at";
    EXPECT_EQ(Set().LastRecomputed(), 0u);

    // Turning the whole arrangement moves nothing on it.
    arrangement->GetTransform().SetLocalRotation(glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 3))));
    Set().Collect();
    EXPECT_EQ(Set().LastMeasured(), 0u);
    EXPECT_EQ(Set().LastRecomputed(), 0u);

    // The middle of the +x face leaves: the cube behind it shows through its +x face.
    auto at = [](int x, int y, int z) { return static_cast<std::size_t>((x * 10 + y) * 10 + z); };
    auto* leaving = cubes[at(9, 5, 5)];
    auto* behind = cubes[at(8, 5, 5)];
    EXPECT_EQ(Hidden(behind), ALL_FACES);
    // Sliding: off the lattice it hides nothing, so its neighbours show their faces towards it.
    leaving->GetTransform().Translate({0.4f, 0, 0});
    Set().Collect();
    EXPECT_EQ(Set().LastMeasured(), 1u);
    EXPECT_LE(Set().LastRecomputed(), 7u);
    EXPECT_EQ(Hidden(behind), ALL_FACES & ~Bit(FacePosX));
    EXPECT_EQ(Hidden(leaving), 0);
    leaving->GetGameObject().SetActive(false);
    EXPECT_EQ(Set().Collect().size(), 1000u - 512u);  // one left the shell, one joined it
    EXPECT_LE(Set().LastRecomputed(), 7u);
    EXPECT_EQ(Hidden(cubes[at(9, 4, 5)]), Bit(FaceNegX) | Bit(FaceNegY) | Bit(FacePosZ) | Bit(FaceNegZ))
        << "its upper neighbour has gone";

    // Coming back on the lattice hides the faces again.
    leaving->GetTransform().SetLocalPosition({9, 5, 5});
    leaving->GetGameObject().SetActive(true);
    Set().Collect();
    EXPECT_EQ(Hidden(behind), ALL_FACES);
    EXPECT_EQ(Set().Count(), 1000u);
}

TEST_F(InstanceSetTest, ChangesAboveARendererAndReparentingAreSeen) {
    // Renderers on a child of their cube, as the game builds them: moving the cube moves the mesh.
    auto cube = [&](glm::vec3 at) {
        auto* go = GameObject::Create("Cube", arrangement);
        go->GetTransform().SetLocalPosition(at);
        return GameObject::Create("Mesh", go)->AddComponent<MeshRenderer>();
    };
    auto* a = cube({0, 0, 0});
    auto* b = cube({1, 0, 0});
    Set().Collect();
    EXPECT_EQ(Hidden(a), Bit(FacePosX));
    auto* cubeOfB = b->GetGameObject().Parent();
    cubeOfB->GetTransform().SetLocalPosition({0, 1, 0});
    Set().Collect();
    EXPECT_EQ(Set().LastMeasured(), 1u);
    EXPECT_EQ(Hidden(a), Bit(FacePosY));

    // Into another arrangement at the same place: no longer a neighbour. Back again: one once more.
    auto* other = GameObject::Create("Other", arrangement->Parent());
    cubeOfB->SetParent(other, false);
    Set().Collect();
    EXPECT_EQ(Hidden(a), 0);
    cubeOfB->SetParent(arrangement, false);
    Set().Collect();
    EXPECT_EQ(Hidden(a), Bit(FacePosY));
    // What it watched before still counts after the move: its cube's next step is seen.
    cubeOfB->GetTransform().SetLocalPosition({-1, 0, 0});
    Set().Collect();
    EXPECT_EQ(Hidden(a), Bit(FaceNegX));

    // Destroyed with its cube, a renderer leaves its cell.
    Object::Destroy(cubeOfB);
    rt.Frame(1.0 / 60);
    Set().Collect();
    EXPECT_EQ(Hidden(a), 0);
    EXPECT_EQ(Set().Count(), 1u);
}

TEST_F(InstanceSetTest, InstancesCarryTheWorldPlaceColourAndArrowOfTheirRenderer) {
    Material coral;
    coral.Color = {0.96f, 0.45f, 0.4f, 1.0f};
    arrangement->GetTransform().SetLocalPosition({0, 0, 5});
    auto* cube = Cube({1, 2, 3});
    cube->SharedMaterial = &coral;
    cube->MarkerDirection = {0, 0, -1};
    auto* plain = Cube({-4, 0, 0});
    plain->SetEnabled(false);
    const auto& drawn = Set().Collect();
    ASSERT_EQ(drawn.size(), 1u) << "a disabled renderer is not listed";
    EXPECT_EQ(drawn[0].Model[3], glm::vec4(1, 2, 8, 1));
    EXPECT_EQ(drawn[0].Color, coral.Color);
    EXPECT_EQ(drawn[0].Marker, glm::vec3(0, 0, -1));
    plain->SetEnabled(true);
    ASSERT_EQ(Set().Collect().size(), 2u);
    EXPECT_EQ(Set().Collect()[1].Color, glm::vec4(1.0f)) << "no material draws white";
}

// Static cubes cost nothing and a moving one costs its own instance: a frame where nothing changed hands
// back the same list untouched, a cube sliding within the list is made again in its place alone, and
// only a change of membership (a cube hidden, shown, added or gone) or a turned arrangement makes the
// list anew.
TEST_F(InstanceSetTest, OnlyWhatChangedIsMadeAgain) {
    auto cubes = Block(3);
    Set().Collect();
    auto version = Set().Version();
    ASSERT_EQ(Set().Collect().size(), 26u);
    EXPECT_EQ(Set().Version(), version) << "nothing changed";
    EXPECT_TRUE(Set().Patched().empty());

    // A corner cube slides a little outwards: off the lattice it hides nothing, and its neighbours
    // show the faces it hid, but every one of them stays drawn.
    auto* corner = cubes.front();
    corner->GetTransform().SetLocalPosition({-0.3f, 0, 0});
    const auto& drawn = Set().Collect();
    EXPECT_EQ(Set().Version(), version) << "the same members";
    ASSERT_FALSE(Set().Patched().empty());
    bool found = false;
    for (auto slot : Set().Patched()) found = found || drawn[slot].Model[3] == glm::vec4(-0.3f, 0, 0, 1);
    EXPECT_TRUE(found) << "the slid cube's instance is made again where it is";
    EXPECT_EQ(Set().Patched().size(), 4u) << "the cube and its three neighbours";
    corner->GetTransform().SetLocalPosition({-0.6f, 0, 0});
    Set().Collect();
    EXPECT_EQ(Set().Patched().size(), 1u) << "now only the cube itself";

    // A new look is told, and made again alone.
    Material coral;
    coral.Color = {0.96f, 0.45f, 0.4f, 1.0f};
    cubes[1]->SharedMaterial = &coral;
    cubes[1]->LookChanged();
    const auto& recoloured = Set().Collect();
    ASSERT_EQ(Set().Patched().size(), 1u);
    EXPECT_EQ(recoloured[Set().Patched()[0]].Color, coral.Color);

    // The centre cube's neighbour leaves: the centre is drawn again, a change of membership.
    Object::Destroy(&cubes[4]->GetGameObject());
    rt.Frame(1.0 / 60.0);
    Set().Collect();
    EXPECT_NE(Set().Version(), version);
    version = Set().Version();
    arrangement->GetTransform().SetLocalRotation(glm::angleAxis(0.3f, glm::vec3(0, 1, 0)));
    Set().Collect();
    EXPECT_NE(Set().Version(), version) << "a turned arrangement moves every instance";
}

}  // namespace
}  // namespace Engine
