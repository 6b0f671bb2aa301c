// Loading authored scenes: every kind of field, references, Awake order, reloads with a persistent
// object, parse-once, sub-tree copies, and the asset database behind Resources.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include <boost/describe.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Runtime.h"
#include "engine/scene_io/Resources.h"
#include "engine/scene_io/SceneLibrary.h"
#include "engine/scene_io/TypeRegistry.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Points at the running fixture's list, and is null outside a fixture, when Awake notes nothing.
std::vector<std::string>* gAwakes = nullptr;

class Swatch : public Asset {
  public:
    glm::vec4 Tint{1.0f};
    // Lets one asset refer to another, in whichever order the two files are read.
    Swatch* Fallback = nullptr;
    BOOST_DESCRIBE_CLASS(Swatch, (Asset), (Tint, Fallback), (), ())
};
ZOREL_REGISTER_ASSET(Swatch);

// An asset with no fields of its own. Inside Recorder the name means the string member, which
// hides this class.
class Tag : public Asset {};
ZOREL_REGISTER_ASSET(Tag);

enum class Colour { Red, Green, Blue };
BOOST_DESCRIBE_ENUM(Colour, Red, Green, Blue)

struct LevelRecord {
    // The handles sit inside list elements, so references must be resolved there as well as in a
    // component's direct fields.
    std::string Name;
    Handle<GameObject> Start;
    Handle<GameObject> Goal;
};
BOOST_DESCRIBE_STRUCT(LevelRecord, (), (Name, Start, Goal))

// Notes its tag and its peer's tag on Awake: a peer's tag is only there if every field was set first.
class Recorder : public Component {
  public:
    std::string Tag;
    Handle<Recorder> Peer;
    BOOST_DESCRIBE_CLASS(Recorder, (Component), (Tag, Peer), (), ())

  protected:
    void Awake() override {
        // Writes "own>peer", with "-" for no peer. The level recorder wakes before the goal one
        // yet must note "level>goal", which fails if objects are filled in and woken one at a
        // time.
        if (gAwakes) gAwakes->push_back(Tag + ">" + (Peer ? Peer->Tag : "-"));
    }
};
ZOREL_REGISTER_COMPONENT(Recorder);

// Not registered by itself; it is here so that AllKinds inherits a described field, Speed, from a
// base between it and Component.
class Movable : public Component {
  public:
    float Speed = 1;
    BOOST_DESCRIBE_CLASS(Movable, (Component), (Speed), (), ())
};

class AllKinds : public Movable {
  public:
    bool Flag = false;
    std::int8_t Small = 0;
    std::uint8_t Byte = 0;
    std::int16_t Short = 0;
    std::uint16_t Word = 0;
    std::int32_t Int = 0;
    std::uint32_t UInt = 0;
    std::int64_t Long = 0;
    std::uint64_t ULong = 0;
    int Whole = 0;
    float Ratio = 0;
    double Precise = 0;
    std::string Label;
    glm::vec2 Uv{0.0f};
    glm::vec3 Offset{0.0f};
    glm::vec4 Tint{0.0f};
    glm::quat Spin{1, 0, 0, 0};
    // Starts away from the identity on purpose: the scene authors the identity, so a loader that
    // skipped this field would be noticed.
    glm::quat Turn{0.5f, 0.5f, 0.5f, 0.5f};
    Colour Hue = Colour::Red;
    std::vector<int> Scores;
    std::vector<LevelRecord> Levels;
    Handle<GameObject> Target;
    Handle<Recorder> Buddy;
    Handle<GameObject> Nobody;
    // Paint and Backup cover the two ways of holding an asset, a plain pointer and an AssetRef.
    Swatch* Paint = nullptr;
    AssetRef<Swatch> Backup;
    // The scene leaves this one out, so it must still be 7 after loading.
    int Untouched = 7;
    int Lives() const { return lives; }

  private:
    int lives = 3;
    // Stands inside the class because it also names the private member lives, which outside code
    // could not reach. A field missing from these lists is unknown to the loader.
    BOOST_DESCRIBE_CLASS(AllKinds, (Movable),
                         (Flag, Small, Byte, Short, Word, Int, UInt, Long, ULong, Whole, Ratio, Precise,
                          Label, Uv, Offset, Tint, Spin, Turn, Hue, Scores, Levels, Target, Buddy, Nobody,
                          Paint, Backup, Untouched),
                         (), (lives))
};
ZOREL_REGISTER_COMPONENT(AllKinds);

class Plain : public Component {};
ZOREL_REGISTER_COMPONENT(Plain);

// The usual keep-one-across-loads pattern: the first keeper persists, later copies remove themselves.
class Keeper : public Component {
  public:
    int Count = 0;
    // Static, so it outlasts each test's Runtime and has to be cleared by the fixture.
    static inline Handle<Keeper> Instance;
    BOOST_DESCRIBE_CLASS(Keeper, (Component), (Count), (), ())

  protected:
    void Awake() override {
        // A set Instance means a keeper already lives on from an earlier load. This copy's whole
        // object is marked for destruction, which takes effect at the end of the frame, so it must
        // return before it could take over Instance.
        if (Instance) {
            Object::Destroy(&GetGameObject());
            return;
        }
        Instance = this;
        // Moves the object to the persistent scene, which loading another scene does not clear.
        Runtime::Current().DontDestroyOnLoad(GetGameObject());
    }
};
ZOREL_REGISTER_COMPONENT(Keeper);

fs::path Content() {
    return fs::path(ZOREL_TEST_DATA_DIR) / "scenes" / "basic";
}

void ExpectNear(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, so only magnitudes are compared here. That alone would
    // accept a turn the other way: (0.7, 0.7, 0, 0) and (0.7, -0.7, 0, 0) have equal magnitudes.
    // Their dot product is 0, not near 1 or -1, so the next check refuses them.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(std::abs(a[i]), std::abs(b[i]), 1e-5f) << "component " << i;
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

class SceneLibraryTest : public ::testing::Test {
  protected:
    SceneLibraryTest() {
        gAwakes = &awakes;
        // A keeper from the previous test must not count as the first one here, or this test's
        // keeper would remove itself.
        Keeper::Instance = nullptr;
        rt.SetSceneSource(&library);
    }
    // Runs before the members are destroyed, so nothing can be noted in a list that is already
    // gone.
    ~SceneLibraryTest() override { gAwakes = nullptr; }

    // Gives null both for a path that leads nowhere and for an object without the component, so
    // check the result before using it.
    template <class T>
    T* Get(std::string_view path) {
        auto* go = rt.FindByPath(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    std::size_t KeeperCount() {
        // Counts over all scenes, the persistent one included; a result of 1 therefore means that
        // the kept object is the only keeper left.
        std::size_t n = 0;
        for (auto* scene : rt.Scenes())
            for (auto& root : scene->Roots()) n += root->GetComponentsInChildren<Keeper>().size();
        return n;
    }

    Lines awakes;
    Runtime rt;
    SceneLibrary library{Content()};
};

TEST_F(SceneLibraryTest, SetsEveryKindOfFieldAndTransform) {
    rt.LoadSceneNow(0);
    EXPECT_EQ(rt.ActiveScene().Name(), "First");
    auto* k = Get<AllKinds>("Level");
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->Flag);
    // The integers are given the far ends of their ranges, where a detour through a narrower or
    // signed type would show. ULong at its maximum would not survive a trip through a double
    // either.
    EXPECT_EQ(k->Small, std::numeric_limits<std::int8_t>::min());
    EXPECT_EQ(k->Byte, std::numeric_limits<std::uint8_t>::max());
    EXPECT_EQ(k->Short, std::numeric_limits<std::int16_t>::min());
    EXPECT_EQ(k->Word, std::numeric_limits<std::uint16_t>::max());
    EXPECT_EQ(k->Int, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(k->UInt, std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(k->Long, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(k->ULong, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(k->Whole, 3);
    EXPECT_FLOAT_EQ(k->Ratio, 0.25f);
    // A value squeezed through a float on the way would come back as about 0.1000000015 and fail
    // this comparison.
    EXPECT_DOUBLE_EQ(k->Precise, 0.1);
    EXPECT_EQ(k->Label, "hello");
    EXPECT_EQ(k->Uv, glm::vec2(0.5f, 1.0f));
    EXPECT_EQ(k->Offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(k->Tint, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    ExpectNear(k->Spin, glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    ExpectNear(k->Turn, glm::quat(1, 0, 0, 0));  // [0, 0, 0, 2] is w = 2, normalised
    EXPECT_EQ(k->Hue, Colour::Blue);
    // Deliberately unsorted, so the order of the file must be kept.
    EXPECT_EQ(k->Scores, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(k->Speed, 4.0f) << "fields of a described base";
    EXPECT_EQ(k->Lives(), 9) << "private fields are authored too";
    EXPECT_EQ(k->Untouched, 7) << "fields not given keep their initialiser";

    // References, forwards included; of two children named Start the first is meant.
    GameObject* goal = rt.FindByPath("Goal");
    // Taken by index because Level has two children called Start, and the first is the one
    // references should reach.
    GameObject* start = rt.FindByPath("Level")->Child(0);
    ASSERT_EQ(k->Levels.size(), 2u);
    EXPECT_EQ(k->Levels[0].Name, "One");
    EXPECT_EQ(k->Levels[0].Start, start);
    EXPECT_EQ(k->Levels[0].Goal, goal);
    EXPECT_EQ(k->Levels[1].Name, "Two");
    EXPECT_EQ(k->Levels[1].Start, nullptr);
    EXPECT_EQ(k->Target, goal);
    EXPECT_EQ(k->Buddy, goal->GetComponent<Recorder>()) << "without a type, the first component of the kind";
    EXPECT_EQ(k->Nobody, nullptr);

    // Assets: the same objects Resources hands out, referring to one another in any order.
    Resources::SetContentRoot(Content());
    // The comparisons below are by address: the scene and Resources must share one object per
    // asset, not hold equal copies.
    auto* red = Resources::Load<Swatch>("Materials/Red");
    auto* blue = Resources::Load<Swatch>("Materials/Blue");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(k->Paint, red);
    EXPECT_EQ(k->Backup.Get(), blue);
    EXPECT_EQ(red->Fallback, blue);
    EXPECT_EQ(blue->Tint, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(red->Name, "Materials/Red");
    ASSERT_NE(Resources::Load<Tag>("Tags/Win"), nullptr);
    EXPECT_EQ(Resources::Load<Tag>("Tags/Win")->Name, "Tags/Win");
    EXPECT_EQ(Resources::Load<Tag>("Materials/Red"), nullptr) << "wrong type";
    EXPECT_EQ(Resources::Load<Swatch>("Materials/Green"), nullptr);

    // Transforms and flags; defaults where nothing is given.
    auto& level = rt.FindByPath("Level")->GetTransform();
    EXPECT_EQ(level.LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(level.LocalScale(), glm::vec3(2));
    ExpectNear(level.LocalRotation(), glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    EXPECT_EQ(goal->GetTransform().LocalScale(), glm::vec3(1, 2, 3));
    ExpectNear(goal->GetTransform().LocalRotation(), glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    EXPECT_EQ(start->GetTransform().LocalPosition(), glm::vec3(0));
    ExpectNear(start->GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(start->GetTransform().LocalScale(), glm::vec3(1));
    EXPECT_TRUE(start->ActiveSelf());
    EXPECT_FALSE(rt.FindByPath("Level")->Child(1)->ActiveSelf());
    EXPECT_FALSE(Get<Recorder>("Level/Quiet")->Enabled());
    EXPECT_TRUE(Get<Recorder>("Goal")->Enabled());
    EXPECT_NE(Get<Plain>("Goal"), nullptr);
}

TEST_F(SceneLibraryTest, AwakesInHierarchyOrderOnceEveryFieldIsSet) {
    EXPECT_EQ(library.SceneCount(), 2);
    EXPECT_EQ(library.SceneName(0), "First");
    EXPECT_EQ(library.SceneName(1), "second") << "named after its file when the file gives no name";
    EXPECT_EQ(library.BuildIndex("second"), 1);
    EXPECT_EQ(library.BuildIndex("Third"), -1);

    // Waking goes depth first: Level, then its children in order, then the next root, Goal.
    rt.LoadSceneNow(0);
    // The inactive second Start is not awoken; the disabled Quiet recorder is.
    EXPECT_EQ(awakes, (Lines{"level>goal", "start>level", "quiet>-", "goal>-"}));
}

TEST_F(SceneLibraryTest, ReloadsReplaceEverythingButThePersistentObject) {
    rt.LoadSceneNow(0);
    // Handles, not raw pointers, because they can still be compared after the objects are
    // destroyed and then read as null.
    Handle<GameObject> oldLevel(rt.FindByPath("Level"));
    Handle<GameObject> oldGoal(rt.FindByPath("Goal"));
    Keeper* keeper = Keeper::Instance.Get();
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->Count, 1);
    EXPECT_EQ(keeper->GetGameObject().GetScene(), &rt.PersistentScene());
    // The scene authors 1, so 42 marks this very keeper: a fresh copy taking its place would show
    // another count.
    keeper->Count = 42;
    // Changing a loaded object must not change what the next load makes.
    Get<AllKinds>("Level")->Scores.push_back(99);
    // Scores and Levels are changed because a load that shared its lists with the parsed scene,
    // instead of copying them, would carry the change into the next one.
    Get<AllKinds>("Level")->Levels[0].Name = "changed";

    rt.LoadSceneNow(1);
    rt.Frame(1.0 / 60);  // the new scene's keeper removes itself at the end of the frame
    EXPECT_EQ(oldLevel, nullptr);
    EXPECT_EQ(oldGoal, nullptr);
    EXPECT_NE(rt.FindByPath("Board"), nullptr);
    EXPECT_EQ(Keeper::Instance.Get(), keeper);
    EXPECT_EQ(keeper->Count, 42);
    EXPECT_EQ(KeeperCount(), 1u);

    rt.LoadSceneNow(0);
    rt.Frame(1.0 / 60);
    EXPECT_EQ(rt.FindByPath("Board"), nullptr);
    EXPECT_EQ(keeper->Count, 42);
    EXPECT_EQ(KeeperCount(), 1u);
    auto* k = Get<AllKinds>("Level");
    EXPECT_EQ(k->Scores, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(k->Levels[0].Name, "One");
    EXPECT_EQ(k->Target, rt.FindByPath("Goal")) << "references point into the new load";
    // The line before would also hold if both sides were null, so the target has to be shown to
    // exist.
    EXPECT_NE(k->Target, nullptr);
}

TEST_F(SceneLibraryTest, ReadsEachFileOnlyWhenTheLibraryIsMade) {
    auto dir = fs::temp_directory_path() / ("zorel_scene_once_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(Content(), dir, fs::copy_options::recursive);
    {
        SceneLibrary copy(dir);
        // With the files gone, every load below has to come from what the constructor read.
        fs::remove_all(dir);
        rt.SetSceneSource(&copy);
        for (int i = 0; i < 3; ++i) {
            rt.LoadSceneNow(0);
            ASSERT_NE(Get<AllKinds>("Level"), nullptr);
            EXPECT_EQ(Get<AllKinds>("Level")->Label, "hello");
            rt.LoadSceneNow(1);
            EXPECT_NE(rt.FindByPath("Board"), nullptr);
        }
        // The copy dies at the end of this block, so the runtime is given back the fixture's
        // library first.
        rt.SetSceneSource(&library);
    }
}

TEST_F(SceneLibraryTest, CopiesASubTreeWithReferencesIntoTheCopy) {
    rt.LoadSceneNow(0);
    // Drops the notes of the full load, leaving only those made by the copy.
    awakes.clear();
    auto* holder = GameObject::Create("Holder");
    GameObject* copy = library.Instantiate(0, "Level", holder);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), holder);
    EXPECT_NE(copy, rt.FindByPath("Level"));
    // The copy has woken by the time Instantiate returns. There is no "goal>-", since Goal lies
    // outside the sub-tree and is not made again.
    EXPECT_EQ(awakes, (Lines{"level>goal", "start>level", "quiet>-"}));

    // Inside the sub-tree references point into the copy, outside it to the loaded objects.
    GameObject* goal = rt.FindByPath("Goal");
    // The original Level has a recorder with the same tag, so only comparing addresses shows that
    // the reference stays within the copy.
    EXPECT_EQ(copy->Find("Start")->GetComponent<Recorder>()->Peer, copy->GetComponent<Recorder>());
    EXPECT_EQ(copy->GetComponent<Recorder>()->Peer, goal->GetComponent<Recorder>());
    auto* k = copy->GetComponent<AllKinds>();
    EXPECT_EQ(k->Levels[0].Start, copy->Child(0));
    EXPECT_EQ(k->Target, goal);
    EXPECT_EQ(copy->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));

    // A path that names nothing gives null here rather than an error, unlike a bad reference
    // inside a scene file.
    EXPECT_EQ(library.Instantiate(0, "Level/Nowhere"), nullptr);
}

}  // namespace
}  // namespace Engine
