// Lifecycle order, deferred destruction and handles, with a recording component.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {
namespace {

// Drives a Runtime by hand, one Frame at a time, and compares the hooks that ran, in order, with
// an expected list. Recorder components append their tag and the hook's name to the vector gRecord
// points to, which the LifecycleTest fixture sets to its own record for the length of a test. Take
// hands over the lines collected so far and empties the record, so a comparison covers just the
// steps since the previous Take. The later tests use the same fixture for handles, finds, timed
// calls, scene loading and transforms.
std::vector<std::string>* gRecord = nullptr;

class Recorder : public Component {
  public:
    std::string Tag;
    void Note(const char* hook) {
        if (gRecord) gRecord->push_back(Tag + "." + hook);
    }

  protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnApplicationFocus(bool focus) override { Note(focus ? "Focus" : "Unfocus"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// On an active object Awake and OnEnable run inside AddComponent, before the tag is set, and are
// recorded as ".Awake" and ".OnEnable". Tests that do not want those two lines call Take
// afterwards.
Recorder* AddRecorder(GameObject* go, std::string tag) {
    auto* r = go->AddComponent<Recorder>();
    r->Tag = std::move(tag);
    return r;
}

class LifecycleTest : public ::testing::Test {
  protected:
    LifecycleTest() { gRecord = &record; }
    // The destructor body runs before the members are destroyed, so hooks called while rt is torn
    // down find a null pointer and record nothing.
    ~LifecycleTest() override { gRecord = nullptr; }
    std::vector<std::string> Take() { return std::exchange(record, {}); }
    std::vector<std::string> record;
    // Declared after record, so it is destroyed first. GameObject::Create is given no runtime, so
    // one has to exist before a test body starts.
    Runtime rt;
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, HooksRunInTheDocumentedOrder) {
    auto* go = GameObject::Create("A");
    // AddComponent runs the hooks at once, before the field below is set: tag the record afterwards.
    auto* r = go->AddComponent<Recorder>();
    r->Tag = "a";
    EXPECT_EQ(Take(), (Lines{".Awake", ".OnEnable"}));

    rt.Frame(1.0 / 60);
    EXPECT_EQ(Take(), (Lines{"a.Start", "a.Update", "a.LateUpdate"}));
    rt.Frame(1.0 / 60);
    EXPECT_EQ(Take(), (Lines{"a.Update", "a.LateUpdate"}));

    rt.SetFocus(false);
    rt.SetFocus(false);  // no change, no call
    rt.SetFocus(true);
    rt.RunQuitStep();
    // A second quit step calls no hook: the list below holds a single Quit.
    rt.RunQuitStep();
    EXPECT_EQ(Take(), (Lines{"a.Unfocus", "a.Focus", "a.Quit"}));

    Object::Destroy(go);
    EXPECT_TRUE(Take().empty()) << "destruction waits for the end of the frame";
    rt.Frame(1.0 / 60);
    // An object queued for destruction still gets the Update and LateUpdate of that frame;
    // OnDisable and OnDestroy follow them.
    EXPECT_EQ(Take(), (Lines{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectsWaitForActivationAndDisabledComponentsForTheirNextFrame) {
    auto* go = GameObject::Create("A");
    // Switched off before the component is added, so Awake has to wait, and the tag is already in
    // place when it runs.
    go->SetActive(false);
    auto* r = AddRecorder(go, "a");
    rt.Frame(0.1);
    EXPECT_TRUE(Take().empty());

    go->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"a.Awake", "a.OnEnable"}));
    r->SetEnabled(false);
    EXPECT_EQ(Take(), (Lines{"a.OnDisable"}));
    rt.Frame(0.1);
    EXPECT_TRUE(Take().empty()) << "no Start while disabled";

    // Start is still owed, since no frame has run with the component enabled. It comes in the next
    // frame, just before the first Update.
    r->SetEnabled(true);
    EXPECT_EQ(Take(), (Lines{"a.OnEnable"}));
    rt.Frame(0.1);
    EXPECT_EQ(Take(), (Lines{"a.Start", "a.Update", "a.LateUpdate"}));

    // Deactivating a parent switches the child's components off; activation comes back down the tree.
    auto* child = GameObject::Create("B", go);
    AddRecorder(child, "b");
    // Drops the untagged Awake and OnEnable of the new child.
    Take();
    go->SetActive(false);
    EXPECT_EQ(Take(), (Lines{"a.OnDisable", "b.OnDisable"}));
    EXPECT_FALSE(child->ActiveInHierarchy());
    // The child's own flag stays set while its parent is off, which is why activating the parent
    // alone brings it back.
    EXPECT_TRUE(child->ActiveSelf());
    go->SetActive(true);
    // Awake is missing here because it runs once per component, while OnEnable follows each
    // activation.
    EXPECT_EQ(Take(), (Lines{"a.OnEnable", "b.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentsAddedDuringAFrameStartOnTheNextOne) {
    class Spawner : public Component {
      protected:
        void Update() override {
            if (!_done) AddRecorder(GameObject::Create("Late"), "late");
            // Without this flag the second frame would spawn another object and add its Awake and
            // OnEnable to the list.
            _done = true;
        }
        bool _done = false;
    };
    GameObject::Create("S")->AddComponent<Spawner>();
    rt.Frame(0.1);
    // The hooks of creation run at once, inside Spawner's Update, but the newcomer gets neither
    // Start, Update nor LateUpdate in this frame.
    EXPECT_EQ(Take(), (Lines{".Awake", ".OnEnable"}));
    rt.Frame(0.1);
    EXPECT_EQ(Take(), (Lines{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingAHierarchyRunsChildrenFirstAndHandlesReadAsNone) {
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C", parent);
    auto* recorder = AddRecorder(parent, "p");
    AddRecorder(child, "c");
    Handle<GameObject> hp(parent), hc(child);
    Handle<Recorder> hr(recorder);
    Take();

    Object::Destroy(parent);
    Object::Destroy(parent);  // twice is harmless
    // Being queued is not being destroyed: handles stay valid until the frame has carried the
    // destruction out.
    EXPECT_NE(hp, nullptr);
    EXPECT_TRUE(parent->IsDestroyQueued());
    rt.Frame(0.1);
    auto lines = Take();
    // The frame first records Start, Update and LateUpdate for both components, so only the last
    // four of its lines concern the destruction.
    Lines tail(lines.end() - 4, lines.end());
    EXPECT_EQ(tail, (Lines{"c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}));
    EXPECT_EQ(hp, nullptr);
    EXPECT_EQ(hc, nullptr);
    EXPECT_EQ(hr, nullptr);
    EXPECT_FALSE(hr);
    // Access through a dead handle throws instead of touching the destroyed component.
    EXPECT_THROW(hr->Tag.size(), MissingReferenceError);

    // A slot is reused by a new object, but the old handle's generation keeps it dead.
    auto* fresh = GameObject::Create("Fresh");
    EXPECT_EQ(hp, nullptr);
    EXPECT_EQ(Handle<GameObject>(fresh).Get(), fresh);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    auto* go = GameObject::Create("A");
    auto* r = AddRecorder(go, "a");
    AddRecorder(go, "b");
    Take();
    Object::Destroy(r);
    rt.Frame(0.1);
    auto lines = Take();
    EXPECT_EQ(lines.back(), "a.OnDestroy");
    EXPECT_EQ(go->Components().size(), 1u);
    EXPECT_EQ(go->GetComponent<Recorder>()->Tag, "b");
}

TEST_F(LifecycleTest, HookFailuresAreLoggedAndTheFrameGoesOn) {
    class Broken : public Component {
      protected:
        void Update() override {
            // A default handle refers to no object, so the arrow throws. The runtime logs the hook
            // and the object's name, then goes on to Good in the same frame.
            Handle<GameObject> { } -> Name(); }
    };
    LogCapture log;
    GameObject::Create("Bad")->AddComponent<Broken>();
    AddRecorder(GameObject::Create("Good"), "good");
    Take();
    rt.Frame(0.1);
    EXPECT_TRUE(log.Contains("Update of Bad failed"));
    EXPECT_EQ(Take(), (Lines{"good.Start", "good.Update", "good.LateUpdate"}));
}

TEST_F(LifecycleTest, FindsFollowHierarchyOrderAndActivation) {
    auto* a = GameObject::Create("A");
    auto* a1 = GameObject::Create("A1", a);
    auto* b = GameObject::Create("B");
    auto* ra = AddRecorder(a, "a");
    auto* ra1 = AddRecorder(a1, "a1");
    auto* rb = AddRecorder(b, "b");
    EXPECT_EQ(FindObjectOfType<Recorder>(), ra);
    a->SetActive(false);
    // Switching A off hides A1 below it too, so the first match is now in B.
    EXPECT_EQ(FindObjectOfType<Recorder>(), rb);
    EXPECT_EQ(FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{rb}));
    // The search includes the object it starts from. True also returns components on inactive
    // objects; with false, even A's own recorder is left out.
    EXPECT_EQ(a->GetComponentsInChildren<Recorder>(true), (std::vector<Recorder*>{ra, ra1}));
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(false), nullptr);
    EXPECT_EQ(FindGameObject("A/A1"), a1);
    // A leading "//" finds the name below the root level, where "A/A1" spells out the path from
    // the root.
    EXPECT_EQ(FindGameObject("//A1"), a1);
    EXPECT_EQ(FindGameObject("A/Nope"), nullptr);
    EXPECT_EQ(a1->Path(), "A/A1");
}

TEST_F(LifecycleTest, InvokeRepeatingFiresInGameTimeForTheComponentsLifetime) {
    auto* r = AddRecorder(GameObject::Create("A"), "a");
    int calls = 0;
    // The first call is due after 0.5 s, later ones 0.25 s apart. Calls are made within frames, so
    // with steps of 0.1 the one due at 0.75 comes in the frame that reaches 0.8.
    r->InvokeRepeating([&] { ++calls; }, 0.5f, 0.25f);
    for (int i = 0; i < 5; ++i) rt.Frame(0.1);  // t = 0.5: first call
    EXPECT_EQ(calls, 1);
    for (int i = 0; i < 5; ++i) rt.Frame(0.1);  // t = 1.0: calls at 0.75 and 1.0
    EXPECT_EQ(calls, 3);
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 20; ++i) rt.Frame(0.1);
    EXPECT_EQ(calls, 3) << "a stopped clock fires nothing";
    // The clock must run again here, or the last check would pass even if the destroyed
    // component's timer were still alive.
    Time::SetTimeScale(1.0f);
    Object::Destroy(&r->GetGameObject());
    rt.Frame(0.1);
    for (int i = 0; i < 10; ++i) rt.Frame(0.1);
    EXPECT_EQ(calls, 3);
}

// Services that leave their place in their Awake: one makes its root persistent, one moves to the root.
class Leaver : public Component {
  public:
    bool ToRoot = false;

  protected:
    void Awake() override {
        if (ToRoot)
            GetGameObject().SetParent(nullptr);
        else
            Runtime::Current().DontDestroyOnLoad(GetGameObject());
    }
};

class LeaverScene : public SceneSource {
  public:
    int SceneCount() const override { return 1; }
    std::string SceneName(int) const override { return "leavers"; }
    void Build(int, Scene& scene) override {
        // Both leavers stand directly before a recorder, so a walk that lost its place when an
        // object left the list would skip "next" or "sibling".
        scene.CreateRoot("Persistent")->AddComponent<Leaver>();
        AddRecorder(scene.CreateRoot("Next"), "next");
        auto* parent = scene.CreateRoot("Parent");
        // The flag is set after AddComponent and still counts, because during a scene load Awake
        // waits until the objects have been built.
        GameObject::Create("ToRoot", parent)->AddComponent<Leaver>()->ToRoot = true;
        AddRecorder(GameObject::Create("Sibling", parent), "sibling");
    }
};

TEST_F(LifecycleTest, ASceneLoadWakesTheSuccessorsOfObjectsThatLeaveTheirPlaceInAwake) {
    LeaverScene scene;
    rt.SetSceneSource(&scene);
    rt.LoadSceneNow(0);
    EXPECT_EQ(Take(), (Lines{"next.Awake", "next.OnEnable", "sibling.Awake", "sibling.OnEnable"}));
    EXPECT_EQ(rt.FindByPath("ToRoot")->Parent(), nullptr);
    EXPECT_NE(rt.PersistentScene().Find("Persistent"), nullptr);
}

TEST_F(LifecycleTest, SetParentKeepsTheWorldPlacement) {
    auto* parent = GameObject::Create("P");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    auto* child = GameObject::Create("C");
    child->GetTransform().SetLocalPosition({1, 2, 3});
    // The local values are recomputed. The world offset (-9, 2, 3), turned back by 90 degrees and
    // halved, gives local position (-1.5, 1, -4.5), and the local scale becomes 0.5 so that 0.5 *
    // 2 is still 1.
    child->SetParent(parent);
    auto p = child->GetTransform().Position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
    EXPECT_NEAR(child->GetTransform().LossyScale().x, 1, 1e-4);
    EXPECT_EQ(parent->ChildCount(), 1u);

    // With false the local values are kept instead, and at the root they are the world values.
    child->SetParent(nullptr, false);
    EXPECT_NEAR(child->GetTransform().Position().z, child->GetTransform().LocalPosition().z, 1e-6);

    // Moving along its own axes: turned 90 degrees about y, its forward is world +x.
    auto* mover = GameObject::Create("M");
    mover->GetTransform().SetLocalEulerAngles({0, 90, 0});
    mover->GetTransform().Translate({0, 0, 1});
    EXPECT_NEAR(mover->GetTransform().Position().x, 1, 1e-5);
    EXPECT_NEAR(mover->GetTransform().Position().z, 0, 1e-5);
}

}  // namespace
}  // namespace Engine
