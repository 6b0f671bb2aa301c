// The element bases: panels and popups showing and hiding with a clip and a wait in scaled game time,
// their activation flags, cancellation by destruction, interleaved shows and hides, the popup's button,
// the do-nothing bases, and ZoFade. Frames are 0.25 s, so the default 1 s waits take four frames.
#include <gtest/gtest.h>

#include "engine/core/CancellationToken.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Animation.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/CanvasExtensions.h"
#include "game/ui/FrameBase.h"
#include "game/ui/PanelBase.h"
#include "game/ui/PopupBase.h"
#include "game/ui/UIController.h"

namespace Zorel {
namespace {

using Engine::UI::AnimatedProperty;

// Steps panels, popups, plain elements and ZoFade through a Runtime frame by frame, checking which
// effects happen inside the call and which wait for game time. The fixture builds an element with
// its CanvasGroup and, on request, an Animation with a show and a hide clip; tests then hold the
// returned task and advance time with Frames. Show and Hide share one isAnimationEnded flag, which
// is what the interleaving and button tests turn on. The step of 0.25 is exact in binary, so four
// frames add up to exactly 1 s and a wait ends on a predictable frame.
constexpr double DT = 0.25;

// The using declaration makes the base's flag public here so that tests can read it.
class TestPanel : public PanelBase {
  public:
    using PanelBase::isAnimationEnded;
};

class TestPopup : public PopupBase {
  public:
    using PopupBase::isAnimationEnded;
    int Hides = 0;
    // Not a coroutine itself: the count goes up inside the call, and the caller gets the base's
    // own task to wait on.
    Engine::Task<> Hide() override {
        ++Hides;
        return PopupBase::Hide();
    }
};

class ElementBasesTest : public ::testing::Test {
  protected:
    ElementBasesTest() {
        // The clip's name is a path, while IsPlaying is asked for its last part, "Show". Both
        // clips run for 0.5 s, or two frames, half of the default wait.
        show.Name = "Clips/Show";
        show.Tracks = {{"", AnimatedProperty::Alpha, {{0.0f, 0.0f}, {0.5f, 1.0f}}}};
        hide.Name = "Clips/Hide";
        hide.Tracks = {{"", AnimatedProperty::Alpha, {{0.0f, 1.0f}, {0.5f, 0.0f}}}};
    }
    // No UIController drives these elements, so Initialize is called by hand, after the animation
    // fields are set. The animated branch is compiled for every E, so E must have those fields
    // even when animated is false.
    template <class E>
    E* Element(const char* name, bool animated) {
        auto* go = Engine::GameObject::Create(name);
        go->AddComponent<Engine::UI::CanvasGroup>();
        auto* e = go->AddComponent<E>();
        if (animated) {
            e->animationComponent = go->AddComponent<Engine::UI::Animation>();
            e->showAnimation = &show;
            e->hideAnimation = &hide;
        }
        e->Initialize();
        return e;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(DT);
    }
    static Engine::UI::Animation& Clip(PanelBase& p) { return *p.animationComponent; }
    static float Alpha(Engine::Component& c) { return c.GetComponent<Engine::UI::CanvasGroup>()->Alpha; }

    // Declared before rt so that the clips are destroyed after the components that hold pointers
    // to them.
    Engine::UI::AnimationClip show, hide;
    Engine::Runtime rt;
};

TEST_F(ElementBasesTest, WithoutAnAnimationComponentShowAndHideFinishInTheCall) {
    auto* panel = Element<TestPanel>("Panel", false);
    panel->GetGameObject().SetActive(false);
    // No frame has run yet, so a finished task means that the call itself did all the work,
    // including switching the object on.
    auto shown = panel->Show();
    EXPECT_TRUE(shown.IsDone());
    EXPECT_TRUE(panel->GetGameObject().ActiveSelf());
    EXPECT_TRUE(panel->isAnimationEnded);
    auto hidden = panel->Hide();
    EXPECT_TRUE(hidden.IsDone());
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());

    // A destroyed animation component counts as none.
    auto* animated = Element<TestPanel>("Animated", true);
    // Only the component goes; the panel and its object stay usable. The frame lets the
    // destruction take effect before Show looks for an animation.
    Engine::Object::Destroy(animated->animationComponent.Get());
    Frames(1);
    EXPECT_TRUE(animated->Show().IsDone());
}

TEST_F(ElementBasesTest, ShowPlaysItsClipAndSettlesAfterItsWaitInScaledTime) {
    auto* panel = Element<TestPanel>("Panel", true);
    panel->GetGameObject().SetActive(false);
    auto shown = panel->Show();
    EXPECT_TRUE(panel->GetGameObject().ActiveSelf()) << "activated inside the call";
    EXPECT_TRUE(Clip(*panel).IsPlaying("Show"));
    EXPECT_FALSE(panel->isAnimationEnded);
    // Three frames make 0.75 s: the clip has finished at 0.5 s, but the 1 s wait has not. The
    // fourth frame reaches 1.0 s and settles the panel.
    Frames(3);
    EXPECT_FALSE(shown.IsDone());
    EXPECT_FLOAT_EQ(Alpha(*panel), 1.0f) << "the clip is shorter than the wait, which does not depend on it";
    Frames(1);
    EXPECT_TRUE(shown.IsDone());
    EXPECT_TRUE(panel->isAnimationEnded);

    // At half speed a frame adds 0.125 s of game time, so three frames give 0.375 s and the fourth
    // gives the full 0.5 s.
    panel->showDuration = 0.5f;
    rt.GetTime().TimeScale = 0.5f;
    shown = panel->Show();
    Frames(3);
    EXPECT_FALSE(panel->isAnimationEnded) << "half speed: 0.5 s of game time takes four frames";
    Frames(1);
    EXPECT_TRUE(panel->isAnimationEnded);

    rt.GetTime().TimeScale = 0.0f;
    // The earlier task has finished, so replacing it here abandons no wait. From now on a frame
    // adds 0 s, and even 40 of them bring the end no closer.
    shown = panel->Show();
    Frames(40);
    EXPECT_FALSE(shown.IsDone()) << "at time scale 0 a show never ends";
}

TEST_F(ElementBasesTest, HideDeactivatesAtTheEndOnlyWhenAskedAndOnCreateWhenAsked) {
    auto* panel = Element<TestPanel>("Panel", true);
    auto hidden = panel->Hide();
    EXPECT_TRUE(Clip(*panel).IsPlaying("Hide"));
    Frames(3);
    EXPECT_TRUE(panel->GetGameObject().ActiveSelf()) << "visible until the wait is over";
    Frames(1);
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
    EXPECT_TRUE(panel->isAnimationEnded);

    // A second panel is needed because the first is now inactive. With the flag off, the hide
    // still plays its clip and waits its full second; only the final deactivation is left out.
    auto* stays = Element<TestPanel>("Stays", true);
    stays->deActivateSceneObjectWhenHide = false;
    hidden = stays->Hide();
    Frames(4);
    EXPECT_TRUE(hidden.IsDone());
    EXPECT_TRUE(stays->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(Alpha(*stays), 0.0f) << "its hide clip played";

    // Built by hand because Element calls Initialize before it returns, which would be too early
    // for a flag that Initialize reads.
    auto* go = Engine::GameObject::Create("Off");
    auto* off = go->AddComponent<TestPanel>();
    off->deActiveSceneObjectOnCreate = true;
    off->Initialize();
    EXPECT_FALSE(go->ActiveSelf());
}

// The show starts at 0 s and ends at 1.0 s; the hide starts at 0.5 s and ends at 1.5 s. Neither
// cancels the other, so the shared flag turns true at 1.0 s while the object stays active until
// the hide's own end.
TEST_F(ElementBasesTest, AShowEndingDuringALaterHideSettlesTheElementEarly) {
    auto* panel = Element<TestPanel>("Panel", true);
    auto shown = panel->Show();
    Frames(2);
    auto hidden = panel->Hide();
    EXPECT_TRUE(Clip(*panel).IsPlaying("Hide")) << "the last one played sets the clip";
    Frames(2);
    EXPECT_TRUE(shown.IsDone());
    EXPECT_TRUE(panel->isAnimationEnded) << "the show's end marks it settled though the hide still waits";
    EXPECT_TRUE(panel->GetGameObject().ActiveSelf());
    Frames(2);
    EXPECT_TRUE(hidden.IsDone());
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
}

TEST_F(ElementBasesTest, DestroyingTheElementWhileItWaitsCancelsTheWait) {
    auto* panel = Element<TestPanel>("Panel", true);
    auto hidden = panel->Hide();
    Engine::Object::Destroy(panel);  // the component goes, its object stays
    // Six frames are 1.5 s, past the 1 s wait, so a hide that had carried on would have
    // deactivated the object by now.
    Frames(6);
    ASSERT_TRUE(hidden.IsDone());
    // The task counts as done once cancelled; the cancellation itself comes out when the result is
    // asked for.
    EXPECT_THROW(hidden.Result(), Engine::OperationCanceledError);
    // Looked up by name because panel points at a destroyed component.
    auto* go = Engine::FindGameObject("Panel");
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->ActiveSelf()) << "a cancelled hide deactivates nothing";

    // Shown before it was ever initialised, it still stops when destroyed instead of resuming into it.
    auto* fresh = Engine::GameObject::Create("Fresh")->AddComponent<TestPanel>();
    // No clips are assigned: having an animation component is enough to make Show wait, and so to
    // give the destruction something to cancel.
    fresh->animationComponent = fresh->GetGameObject().AddComponent<Engine::UI::Animation>();
    auto shown = fresh->Show();
    Engine::Object::Destroy(fresh);
    Frames(6);
    ASSERT_TRUE(shown.IsDone());
    EXPECT_THROW(shown.Result(), Engine::OperationCanceledError);

    // Opened through the UI controller, nobody waits: the engine logs the cancellation.
    auto* canvas = Engine::GameObject::Create("Canvas");
    canvas->AddComponent<UIController>();
    // The animation sits on an object outside the canvas, so destroying Win ends the waiting panel
    // without touching the animation it refers to.
    Engine::GameObject::Create("Win", canvas)->AddComponent<TestPanel>()->animationComponent =
        Engine::GameObject::Create("Clip")->AddComponent<Engine::UI::Animation>();
    // The controller registers Win during this frame; opening any earlier would find no element.
    Frames(1);
    Engine::LogCapture log;
    // Win has no tag, so a null tag selects it. No task comes back to the test, which leaves the
    // log as the place where the cancellation shows.
    UIController::Instance()->Open(static_cast<Tag*>(nullptr));
    Engine::Object::Destroy(canvas->Find("Win"));
    Frames(6);
    EXPECT_TRUE(log.Contains("Routine cancelled"));
}

TEST_F(ElementBasesTest, APopupsButtonHidesItOnlyOnceItsShowHasEnded) {
    auto* popup = Element<TestPopup>("Popup", true);
    auto shown = popup->Show();
    // A click during the show is dropped, not queued: Hides is still 0 here, and the count of 1
    // further down comes from the later click alone.
    popup->OnButtonClick();
    EXPECT_EQ(popup->Hides, 0) << "ignored while the show runs";
    Frames(4);
    popup->OnButtonClick();
    EXPECT_EQ(popup->Hides, 1) << "through the virtual Hide, so an override runs";
    EXPECT_FALSE(popup->isAnimationEnded);
    // The hide cleared the flag inside the previous call, so a second click in the same frame is
    // already refused.
    popup->OnButtonClick();
    EXPECT_EQ(popup->Hides, 1) << "ignored while the hide runs";
    Frames(4);
    EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
}

TEST_F(ElementBasesTest, PlainElementsAndFramesShowAndHideAtOnceChangingNothing) {
    auto* go = Engine::GameObject::Create("Plain");
    auto* plain = go->AddComponent<UIBase>();
    auto* frame = Engine::GameObject::Create("Frame")->AddComponent<FrameBase>();
    // Both objects start inactive so that a Show which switched its object on would be caught.
    frame->GetGameObject().SetActive(false);
    go->SetActive(false);
    // The cast gives both entries one type, which a braced list in a range-for needs in order to
    // deduce its element type.
    for (UIBase* e : {plain, static_cast<UIBase*>(frame)}) {
        EXPECT_TRUE(e->Show().IsDone());
        EXPECT_TRUE(e->Hide().IsDone());
        EXPECT_FALSE(e->GetGameObject().ActiveSelf());
    }
    frame->Initialize();
    EXPECT_TRUE(frame->GetGameObject().ActiveSelf()) << "a frame switches itself on when initialised";
}

TEST_F(ElementBasesTest, ZoFadeLocksInputAtOnceAndSetsTheFlagsWhenTheTweenCompletes) {
    auto* group = Engine::GameObject::Create("Group")->AddComponent<Engine::UI::CanvasGroup>();
    auto fade = CanvasExtensions::ZoFade(*group, false, 1.0f);
    EXPECT_FALSE(group->Interactable);
    EXPECT_TRUE(group->BlocksRaycasts) << "raycast blocking waits for the end";
    // Two frames are 0.5 s of a 1 s fade, so alpha must be strictly between its ends. At four
    // frames the tween is complete and sets the raycast flag; the task finishes on the fifth.
    Frames(2);
    EXPECT_GT(group->Alpha, 0.0f);
    EXPECT_LT(group->Alpha, 1.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(group->Alpha, 0.0f);
    EXPECT_FALSE(group->BlocksRaycasts) << "the tween has completed";
    EXPECT_FALSE(fade.IsDone()) << "the task waits one frame more";
    Frames(1);
    EXPECT_TRUE(fade.IsDone());

    auto open = CanvasExtensions::ZoFade(*group, true, 0.5f);
    // The 0.5 s tween takes two frames and the task one more, so four frames leave one to spare.
    Frames(4);
    EXPECT_TRUE(open.IsDone());
    EXPECT_FLOAT_EQ(group->Alpha, 1.0f);
    EXPECT_TRUE(group->Interactable);
    EXPECT_TRUE(group->BlocksRaycasts);
}

}  // namespace
}  // namespace Zorel
