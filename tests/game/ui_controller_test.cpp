// The UI controller's discovery and its Open/Hide by tag asset and by name, and the canvas controller's
// keep-the-first-canvas rule with the event hub it empties.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "game/ui/CanvasController.h"
#include "game/ui/CanvasEventController.h"
#include "game/ui/UIController.h"

namespace Zorel {
namespace {

using Lines = std::vector<std::string>;
// Drives UIController and CanvasController inside a live Runtime and judges them by the calls that
// reach recording elements. An element appends "Label.Method" to the list gRecord points at, which
// is the running fixture's own record; AddComponent passes no arguments, so a global is how
// elements find it. In the UI controller tests Take hands back the lines and empties the list, so
// an expectation covers just the calls since the last Take. Elements have to exist before the
// first rt.Frame, because that frame is when the controller collects, initialises and reassigns
// them.
Lines* gRecord = nullptr;

class RecordingElement : public UIBase {
  public:
    std::string Label;
    void Initialize() override { Note("Initialize"); }
    void ReAssign() override { Note("ReAssign"); }
    Engine::Task<> Show() override {
        Note("Show");
        co_return;
    }
    Engine::Task<> Hide() override {
        Note("Hide");
        co_return;
    }

  private:
    void Note(const char* what) {
        if (gRecord) gRecord->push_back(Label + "." + what);
    }
};

// The value is set last because it moves from name, which the asset path still needs. inGame and
// inGameToo end up with equal names and equal values, so only their addresses tell them apart.
void Name(Tag& tag, std::string name) {
    tag.Name = "Tags/" + name;
    tag.SetValue(std::move(name));
}

class UIControllerTest : public ::testing::Test {
  protected:
    UIControllerTest() {
        gRecord = &record;
        Name(preGame, "PreGame");
        Name(inGame, "InGame");
        Name(inGameToo, "InGame");
        Name(win, "Win");
    }
    // This body runs before the members are destroyed, so whatever elements do while rt goes down
    // finds a null gRecord and records nothing.
    ~UIControllerTest() override { gRecord = nullptr; }

    RecordingElement* Element(Engine::GameObject* parent, std::string label, Tag* tag) {
        // The object takes its copy of the label in this statement, ahead of the move in the next
        // one.
        auto* go = Engine::GameObject::Create(label, parent);
        return Add(go, std::move(label), tag);
    }
    RecordingElement* Add(Engine::GameObject* go, std::string label, Tag* tag) {
        auto* e = go->AddComponent<RecordingElement>();
        e->Label = std::move(label);
        e->SetTag(tag);
        return e;
    }
    Lines Take() { return std::exchange(record, {}); }

    // Member order matters. Destruction runs in reverse, so the list and the tags outlive the
    // runtime whose components point at them, and rt has to exist before canvas and controller are
    // created.
    Lines record;
    Tag preGame, inGame, inGameToo, win;
    Engine::Runtime rt;
    Engine::GameObject* canvas = Engine::GameObject::Create("Canvas");
    UIController* controller = canvas->AddComponent<UIController>();
};

// The expected order is depth first: the controller's own object, then Panels with pre, win and
// win's child emoji, then hud, which was added to the canvas after Panels.
TEST_F(UIControllerTest, DiscoversEveryElementInHierarchyOrderThenInitialisesAllBeforeReassigningAny) {
    auto* panels = Engine::GameObject::Create("Panels", canvas);
    Element(panels, "pre", &preGame);
    auto* hidden = Element(panels, "win", &win);
    // Switching win off before discovery proves that inactive elements, and children below them,
    // are still registered.
    hidden->GetGameObject().SetActive(false);
    Element(&hidden->GetGameObject(), "emoji", nullptr);
    Add(canvas, "onCanvas", &inGame);  // on the controller's own object: found before anything below it
    Element(canvas, "hud", nullptr);

    EXPECT_TRUE(Take().empty()) << "discovery waits for the first frame";
    rt.Frame(0.25);
    EXPECT_EQ(Take(), (Lines{"onCanvas.Initialize", "pre.Initialize", "win.Initialize", "emoji.Initialize",
                             "hud.Initialize", "onCanvas.ReAssign", "pre.ReAssign", "win.ReAssign",
                             "emoji.ReAssign", "hud.ReAssign"}));

    // Elements that join later are never registered.
    Element(canvas, "late", &preGame);
    controller->ReAssign();
    EXPECT_EQ(Take(),
              (Lines{"onCanvas.ReAssign", "pre.ReAssign", "win.ReAssign", "emoji.ReAssign", "hud.ReAssign"}));
    // late carries the same tag asset as pre, so if it had been registered a second line would
    // appear here, as happens with the shared Win asset in the next test.
    controller->Open("PreGame");
    EXPECT_EQ(Take(), (Lines{"pre.Show"}));
}

TEST_F(UIControllerTest, OpensByAssetIdentityOrByCaseSensitiveName) {
    Element(canvas, "pre", &preGame);
    Element(canvas, "inA", &inGame);
    Element(canvas, "inB", &inGameToo);  // another asset of the same name
    Element(canvas, "plain", nullptr);
    Element(canvas, "winA", &win);
    Element(canvas, "winB", &win);  // shares the first one's asset
    rt.Frame(0.25);
    // Drops the Initialize and ReAssign lines of the first frame, so later expectations hold shows
    // and hides only.
    Take();

    controller->Open("InGame");
    EXPECT_EQ(Take(), (Lines{"inA.Show", "inB.Show"})) << "different assets of one name are each shown";
    controller->Open(&inGameToo);
    EXPECT_EQ(Take(), (Lines{"inB.Show"})) << "by asset, only the element with that asset";
    // A name acts once for each element whose tag bears it, yet each time it reaches the first
    // element holding that asset. winA and winB both match, both lead to winA, and winB is never
    // shown.
    controller->Open("Win");
    EXPECT_EQ(Take(), (Lines{"winA.Show", "winA.Show"})) << "a shared asset shows the first element twice";
    controller->Hide("Win");
    EXPECT_EQ(Take(), (Lines{"winA.Hide", "winA.Hide"}));
    controller->Hide(&preGame);
    EXPECT_EQ(Take(), (Lines{"pre.Hide"}));

    controller->Open("pregame");
    controller->Open("Lose");
    Tag stray;
    Name(stray, "Stray");
    controller->Open(&stray);
    EXPECT_TRUE(Take().empty()) << "names compare case-sensitively; unknown tags open nothing";

    controller->Open(static_cast<Tag*>(nullptr));
    EXPECT_EQ(Take(), (Lines{"plain.Show"})) << "no tag matches the first element without one";
}

TEST_F(UIControllerTest, AnElementDestroyedLaterIsSkipped) {
    auto* gone = Element(canvas, "gone", &preGame);
    Element(canvas, "kept", &preGame);
    rt.Frame(0.25);
    Take();
    // gone is already registered and comes before kept with the same asset, so a lookup that
    // stopped at the destroyed element would never reach kept.
    Engine::Object::Destroy(&gone->GetGameObject());
    rt.Frame(0.25);
    controller->Open("PreGame");
    controller->ReAssign();
    EXPECT_EQ(Take(), (Lines{"kept.Show", "kept.ReAssign"}));
}

class CanvasControllerTest : public ::testing::Test {
  protected:
    CanvasControllerTest() { gRecord = &record; }
    ~CanvasControllerTest() override {
        gRecord = nullptr;
        // The hub is static and outlives the fixture. A listener left in it, such as the one
        // capturing the test's local heard, could be called after that local is gone.
        CanvasEventController::RemoveAllListeners();
    }
    Engine::GameObject* NewCanvas(const char* name) {
        auto* go = Engine::GameObject::Create(name);
        go->AddComponent<CanvasController>();
        go->AddComponent<UIController>();
        auto* e = Engine::GameObject::Create("Element", go)->AddComponent<RecordingElement>();
        // Setting the label after AddComponent is early enough, since nothing is recorded before
        // the next frame.
        e->Label = name;
        return go;
    }
    Lines record;
    Engine::Runtime rt;
};

TEST_F(CanvasControllerTest, TheFirstCanvasStaysAndEmptiesTheHubALaterOneDestroysItself) {
    // Subscribed before any canvas exists, so that the emptying done by the first one can be seen.
    CanvasEventController::onGoldChanged->Subscribe([](int) {});
    auto* first = NewCanvas("First");
    EXPECT_TRUE(CanvasEventController::onGoldChanged->Empty()) << "emptied when the persistent canvas starts";
    EXPECT_EQ(first->GetScene(), &rt.PersistentScene()) << "kept across scene loads";
    rt.Frame(0.25);

    int heard = 0;
    CanvasEventController::onGoldChanged->Subscribe([&heard](int gold) { heard = gold; });
    // A handle compares equal to null once its object is destroyed, where a plain pointer would
    // dangle after the frame.
    Engine::Handle<Engine::GameObject> second(NewCanvas("Second"));
    rt.Frame(0.25);
    EXPECT_EQ(second, nullptr) << "a later canvas is destroyed at the end of its first frame";
    EXPECT_EQ(CanvasController::Instance()->GetGameObject().Name(), "First");
    // heard starts at 0, so 250 shows that the listener survived both the start and the
    // destruction of the second canvas.
    CanvasEventController::onGoldChanged->Invoke(250);
    EXPECT_EQ(heard, 250) << "the later canvas leaves the hub alone";
    EXPECT_EQ(record, (Lines{"First.Initialize", "First.ReAssign"})) << "its elements are not this run's UI";

    Engine::Object::Destroy(first);
    rt.Frame(0.25);
    EXPECT_TRUE(CanvasEventController::onGoldChanged->Empty()) << "emptied when the persistent canvas ends";
}

}  // namespace
}  // namespace Zorel
