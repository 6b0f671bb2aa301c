// Tweens: eases, frame-by-frame timing, loops, callbacks, kills and target lifetime, all stepped with a
// fixed frame time of 1/32 s so that a 0.125 s play is exactly four frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace Engine {
namespace {

// 1/32 is a power of two, so sums of frame times carry no rounding error. That is why many checks
// below can compare with EXPECT_EQ instead of a tolerance.
constexpr double DT = 1.0 / 32;

// Stands in for a canvas group: value tweens write into a component that can be destroyed under them.
class Fader : public Component {
  public:
    // A fade starts from this 1.0 and runs towards 0, so a linear one reads 0.5 half way.
    float Alpha = 1.0f;
};

// Both lambdas hold a reference to the fader, so the tween must end before the component is freed.
// LinkTo ties it to the fader's object: destroying that object ends the fade, and KillAll on the
// object counts it.
Tween FadeOut(Fader& fader, float duration) {
    return Tweens::To([&fader] { return fader.Alpha; }, [&fader](float a) { fader.Alpha = a; }, 0.0f,
                      duration)
        .LinkTo(fader.GetGameObject());
}

class TweenTest : public ::testing::Test {
  protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(DT);
    }
    float X() const { return cube->GetTransform().LocalPosition().x; }

    // Members are initialised in declaration order, so the runtime exists by the time cube's
    // initialiser creates an object. Keep rt above cube.
    Runtime rt;
    GameObject* cube = GameObject::Create("Cube");
};

// --- eases ----------------------------------------------------------------------------------------------

TEST(TweenEase, KeyPointsOfEveryCurve) {
    // One row holds the expected curve values at t = 0.25, 0.5 and 0.75. InBack at 0.5, for
    // example, is c3 * 0.125 - c1 * 0.25 = 0.3376975 - 0.425395 = -0.0876975, and OutBack at 0.5
    // is 1 minus that.
    struct Row {
        Ease ease;
        float quarter, half, threeQuarters;
    };
    // Worked out by hand from the curve definitions (back: c1 = 1.70158, c3 = c1 + 1, c2 = c1 * 1.525).
    const Row rows[] = {
        {Ease::Linear, 0.25f, 0.5f, 0.75f},
        {Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
        {Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
        {Ease::InOutQuad, 0.125f, 0.5f, 0.875f},
        {Ease::InCubic, 0.015625f, 0.125f, 0.421875f},
        {Ease::OutCubic, 0.578125f, 0.875f, 0.984375f},
        {Ease::InOutCubic, 0.0625f, 0.5f, 0.9375f},
        {Ease::InBack, -0.0641366f, -0.0876975f, 0.1825903f},
        {Ease::OutBack, 0.8174097f, 1.0876975f, 1.0641366f},
        {Ease::InOutBack, -0.0996818f, 0.5f, 1.0996818f},
    };
    for (const Row& row : rows) {
        // Puts the numeric value of the ease into a failure message, since the checks themselves
        // don't tell which row they came from.
        SCOPED_TRACE(static_cast<int>(row.ease));
        EXPECT_NEAR(Evaluate(row.ease, 0.25f), row.quarter, 1e-6f);
        EXPECT_NEAR(Evaluate(row.ease, 0.5f), row.half, 1e-6f);
        EXPECT_NEAR(Evaluate(row.ease, 0.75f), row.threeQuarters, 1e-6f);
        // Exact ends, also for times outside 0..1: a finished tween must land on its value bit for bit.
        EXPECT_EQ(Evaluate(row.ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(row.ease, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(row.ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(row.ease, 1.5f), 1.0f);
    }
}

TEST(TweenEase, BackCurvesOvershootByTenPercent) {
    float outPeak = 0.0f, inDip = 0.0f;
    // InBack is c3 * t^3 - c1 * t^2 and is lowest at t = 2 * c1 / (3 * c3), about 0.42; OutBack
    // peaks at the mirrored 0.58. The curves are flat there, so steps of 0.001 come well within
    // the tolerance of 5e-4.
    for (int i = 0; i <= 1000; ++i) {
        outPeak = std::max(outPeak, Evaluate(Ease::OutBack, static_cast<float>(i) / 1000.0f));
        inDip = std::min(inDip, Evaluate(Ease::InBack, static_cast<float>(i) / 1000.0f));
    }
    EXPECT_NEAR(outPeak, 1.1f, 5e-4f);
    EXPECT_NEAR(inDip, -0.1f, 5e-4f);
}

// --- timing ---------------------------------------------------------------------------------------------

TEST_F(TweenTest, MovesFrameByFrameWithOutQuadByDefaultAndCompletesOnItsLastFrame) {
    int completions = 0;
    float xSeenByCallback = -1.0f;
    // No ease is set here, so the OutQuad formula in the loop checks the default. The 0.25 s play
    // takes eight frames.
    Tween tween = Tweens::LocalMove(*cube, {1.0f, 2.0f, 0.0f}, 0.25f).OnComplete([&] {
        ++completions;
        xSeenByCallback = X();
    });
    EXPECT_EQ(X(), 0.0f) << "nothing moves before the first update step";

    for (int frame = 1; frame <= 8; ++frame) {
        rt.Frame(DT);
        SCOPED_TRACE(frame);
        float t = static_cast<float>(frame) / 8.0f;
        // OutQuad runs fast first: at frame 4, t is 0.5 and x is already 1 - 0.25 = 0.75.
        EXPECT_NEAR(X(), 1.0f - (1.0f - t) * (1.0f - t), 1e-6f);
        EXPECT_EQ(completions, frame == 8 ? 1 : 0);
        // The handle goes inactive in the same frame that runs the callback, not one frame later.
        EXPECT_EQ(tween.IsActive(), frame < 8);
    }
    // Compared exactly, unlike the frames on the way, because the end must be the target itself
    // and not a rounded interpolation.
    EXPECT_EQ(cube->GetTransform().LocalPosition(), glm::vec3(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(xSeenByCallback, 1.0f) << "the final value is written before the callback runs";
    // Further frames must not run the callback a second time.
    Frames(4);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStartsNotWhenItIsMade) {
    Tweens::LocalMove(*cube, {1.0f, 0.0f, 0.0f}, 0.25f).SetEase(Ease::Linear);
    // Moves the cube after the tween is made but before its first step. Four of eight linear
    // frames then give 0.5 + 0.5 * 0.5 = 0.75.
    cube->GetTransform().SetLocalPosition({0.5f, 0.0f, 0.0f});
    Frames(4);
    EXPECT_FLOAT_EQ(X(), 0.75f) << "half way from 0.5, not from 0";

    auto* other = GameObject::Create("Other");
    Tween delayed =
        Tweens::LocalMove(*other, {1.0f, 0.0f, 0.0f}, 0.125f).SetEase(Ease::Linear).SetDelay(0.05f);
    // One frame is 0.03125 s, short of the 0.05 s delay. The tween counts as active while it
    // waits, but not yet as playing.
    Frames(1);
    EXPECT_TRUE(delayed.IsActive());
    EXPECT_FALSE(delayed.IsPlaying());
    // A move made during the delay must still set the start value, since that is read when the
    // delay runs out.
    other->GetTransform().SetLocalPosition({0.5f, 0.0f, 0.0f});
    Frames(1);  // 0.0625 s: the delay is over and 0.0125 s of this frame already count
    EXPECT_TRUE(delayed.IsPlaying());
    // The 0.0125 s left after the delay is a tenth of the 0.125 s play, so x has covered a tenth
    // of the way from 0.5 to 1.
    EXPECT_FLOAT_EQ(other->GetTransform().LocalPosition().x, 0.5f + 0.5f * 0.1f);
}

TEST_F(TweenTest, OutBackYoyoGoesOutAndBackTwiceAndEndsExactlyAtItsStart) {
    // A start other than zero shows that the offsets are added to the start value. The distance to
    // the target is 1, so each offset equals the ease value itself.
    cube->GetTransform().SetLocalPosition({2.0f, 0.0f, 0.0f});
    int completions = 0;
    Tweens::LocalMove(*cube, {3.0f, 0.0f, 0.0f}, 0.125f)
        .SetEase(Ease::OutBack)
        .SetLoops(4, LoopType::Yoyo)
        .OnComplete([&] { ++completions; });

    // OutBack at 1/4, 1/2, 3/4 (see the ease table); the way back mirrors the way out.
    const float a = 0.8174097f, b = 1.0876975f, c = 1.0641366f;
    // Four plays of four frames. The way back runs the same curve backwards in time: frame 5 shows
    // the value at 3/4, not a fresh OutBack from the far end. Frames 4 and 12 land on the far end,
    // frames 8 and 16 on the start.
    const float offsets[16] = {a, b, c, 1, c, b, a, 0, a, b, c, 1, c, b, a, 0};
    for (int frame = 1; frame <= 16; ++frame) {
        rt.Frame(DT);
        SCOPED_TRACE(frame);
        EXPECT_NEAR(X(), 2.0f + offsets[frame - 1], 1e-5f);
        EXPECT_EQ(completions, frame == 16 ? 1 : 0);
    }
    // The loop allows for rounding in the curve, but the last frame must give back the start value
    // exactly.
    EXPECT_EQ(X(), 2.0f);
}

TEST_F(TweenTest, RestartJumpsBackToTheStartAtEveryPlay) {
    Tweens::LocalMove(*cube, {1.0f, 0.0f, 0.0f}, 0.125f).SetEase(Ease::Linear).SetLoops(3);
    // A frame that lands on the boundary between two plays already shows the start of the next
    // one, hence 0 at frames 4 and 8. At frame 12 no play follows, so the target value stays.
    const float expected[12] = {0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 1};
    for (int frame = 1; frame <= 12; ++frame) {
        rt.Frame(DT);
        EXPECT_EQ(X(), expected[frame - 1]) << "frame " << frame;
    }
}

TEST_F(TweenTest, FinalValueFollowsTheLoopCountAndType) {
    struct Case {
        int loops;
        LoopType type;
        float final;
    };
    // A yoyo ends at its start after an even number of plays and at the target after an odd one,
    // while a restarting tween ends at the target. A loop count of 0 gives the same end as a
    // single play.
    const Case cases[] = {{1, LoopType::Yoyo, 1},
                          {2, LoopType::Yoyo, 0},
                          {3, LoopType::Yoyo, 1},
                          {2, LoopType::Restart, 1},
                          {0, LoopType::Yoyo, 1}};
    std::vector<GameObject*> objects;
    for (const Case& c : cases) {
        objects.push_back(GameObject::Create("Cube"));
        Tweens::LocalMove(*objects.back(), {1.0f, 0.0f, 0.0f}, 0.1f)
            .SetEase(Ease::OutBack)
            .SetLoops(c.loops, c.type);
    }
    // 20 frames are 0.625 s, longer than the longest case of three 0.1 s plays.
    Frames(20);
    for (std::size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(objects[i]->GetTransform().LocalPosition().x, cases[i].final) << "case " << i;
}

TEST_F(TweenTest, LeftoverTimeCarriesIntoTheNextPlay) {
    // 0.1 s plays at 1/32 s frames: no frame lands on a boundary.
    int completions = 0;
    Tweens::LocalMove(*cube, {1.0f, 0.0f, 0.0f}, 0.1f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] {
        ++completions;
    });
    Frames(4);  // 0.125 s: 0.025 s into the second play
    // 0.025 s is a quarter of the second play. If the leftover were dropped at the boundary, x
    // would be 0 here.
    EXPECT_NEAR(X(), 0.25f, 1e-5f);
    Frames(5);  // 0.28125 s
    EXPECT_EQ(completions, 0);
    Frames(1);  // 0.3125 s: three plays are over
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(X(), 1.0f);

    // One long frame spans several plays at once.
    auto* other = GameObject::Create("Other");
    // A loop count of -1 means endless, so this tween has no last play to stop at.
    Tweens::LocalMove(*other, {1.0f, 0.0f, 0.0f}, 0.1f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    rt.Frame(0.35);  // three and a half plays: half way back on the fourth
    EXPECT_NEAR(other->GetTransform().LocalPosition().x, 0.5f, 1e-4f);
}

TEST_F(TweenTest, EndlessLoopsPlayUntilKilled) {
    int completions = 0;
    Tween tween = Tweens::LocalMove(*cube, {1.0f, 0.0f, 0.0f}, 0.125f)
                      .SetEase(Ease::Linear)
                      .SetLoops(-1)
                      .OnComplete([&] { ++completions; });
    // 1000 frames make 250 whole plays, and the one extra frame stands a quarter into the next. An
    // exact 0.25 shows that no error built up over the boundaries.
    Frames(4 * 250 + 1);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_EQ(X(), 0.25f) << "a thousand plays of fixed frames without drift";

    // Kill without an argument stops the tween where it is: the value stays at 0.25 and the
    // completion callback does not run.
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
    Frames(4);
    EXPECT_EQ(X(), 0.25f);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, AnAbsurdlyLongStepEndsFiniteTweensAndKeepsEndlessOnesPlaying) {
    Tween endless = Tweens::LocalMove(*cube, {1.0f, 0.0f, 0.0f}, 0.125f).SetEase(Ease::Linear).SetLoops(-1);
    GameObject* other = GameObject::Create("Other");
    Tween finite = Tweens::LocalMove(*other, {2.0f, 0.0f, 0.0f}, 0.125f).SetLoops(3, LoopType::Yoyo);
    // 1e39 is already above the largest float, about 3.4e38, and converting such a play count to
    // an integer would be undefined behaviour. The count must therefore stay in floating point or
    // be limited first.
    for (double step : {1e39, 1e300}) rt.Frame(step);  // plays far beyond any integer count
    // Just the state is checked for the endless tween, since a position within a play means
    // nothing after a step of this size.
    EXPECT_TRUE(endless.IsPlaying());
    EXPECT_FALSE(finite.IsActive());
    EXPECT_EQ(other->GetTransform().LocalPosition().x, 2.0f) << "three yoyo plays end at the far end";
}

TEST_F(TweenTest, TimeScaleZeroFreezesAndTwoDoubles) {
    Tween tween = Tweens::LocalMove(*cube, {1.0f, 0.0f, 0.0f}, 0.25f).SetEase(Ease::Linear);
    // With scale 0 the frames still run but bring no tween time, so the tween counts as playing
    // without moving.
    Time::SetTimeScale(0.0f);
    Frames(10);
    EXPECT_EQ(X(), 0.0f);
    EXPECT_TRUE(tween.IsPlaying());

    // At double speed a frame is worth 1/16 s, so two frames cover 0.125 s, half of the play, and
    // two more finish it.
    Time::SetTimeScale(2.0f);
    Frames(2);
    EXPECT_EQ(X(), 0.5f);
    Frames(2);
    EXPECT_EQ(X(), 1.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, EveryFactoryDrivesItsProperty) {
    auto* fader = cube->AddComponent<Fader>();
    // Starting at 0.5 makes the half-way scale 0.5 + 1.5 * 0.5 = 1.25, which differs from both
    // ends.
    cube->GetTransform().SetLocalScale(glm::vec3(0.5f));
    // Passes the transform here, where other tests pass the object, so both overloads are covered.
    // The two Scale calls do the same for a uniform factor and a vector.
    Tweens::LocalMove(cube->GetTransform(), {0.0f, 4.0f, 0.0f}, 0.25f).SetEase(Ease::Linear);
    Tweens::Scale(*cube, 2.0f, 0.25f).SetEase(Ease::Linear);
    FadeOut(*fader, 0.25f).SetEase(Ease::Linear);
    auto* other = GameObject::Create("Other");
    Tweens::Scale(*other, {1.0f, 3.0f, 1.0f}, 0.25f);

    Frames(4);
    EXPECT_EQ(cube->GetTransform().LocalPosition(), glm::vec3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(cube->GetTransform().LocalScale(), glm::vec3(1.25f));
    EXPECT_EQ(fader->Alpha, 0.5f);
    Frames(4);
    EXPECT_EQ(cube->GetTransform().LocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(other->GetTransform().LocalScale(), glm::vec3(1.0f, 3.0f, 1.0f));
    EXPECT_EQ(fader->Alpha, 0.0f);
}

// --- callbacks and kills --------------------------------------------------------------------------------

TEST_F(TweenTest, KillJumpsToTheFinalValueOnlyWhenCompleting) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        float delay;
        bool complete;
        float x;  // right after the kill, two frames in
        int completions;
    };
    // Two frames are a quarter of the 0.25 s play, so a plain stop leaves x at 0.25. Completing
    // jumps to where the last play would have ended: the start for an even yoyo, the target for an
    // endless tween. In the last case the kill falls into the 0.125 s delay, before anything has
    // moved.
    const Case cases[] = {
        {"complete", 1, LoopType::Restart, 0, true, 1.0f, 1},
        {"stop where it is", 1, LoopType::Restart, 0, false, 0.25f, 0},
        {"complete an even yoyo", 2, LoopType::Yoyo, 0, true, 0.0f, 1},
        {"complete an endless tween", -1, LoopType::Restart, 0, true, 1.0f, 1},
        {"complete during the delay", 1, LoopType::Restart, 0.125f, true, 1.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* go = GameObject::Create("Cube");
        // The callback refers to this local variable, so the tween must be over before the loop
        // body ends. The kill below sees to that.
        int completions = 0;
        Tween tween = Tweens::LocalMove(*go, {1.0f, 0.0f, 0.0f}, 0.25f)
                          .SetEase(Ease::Linear)
                          .SetLoops(c.loops, c.type)
                          .SetDelay(c.delay)
                          .OnComplete([&] { ++completions; });
        Frames(2);
        tween.Kill(c.complete);
        tween.Kill(true);  // the handle is inert now
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(go->GetTransform().LocalPosition().x, c.x);
        EXPECT_EQ(completions, c.completions);
        // Eight frames are a whole play, long enough for a tween that was still running to show.
        Frames(8);
        EXPECT_EQ(go->GetTransform().LocalPosition().x, c.x);
        EXPECT_EQ(completions, c.completions);
    }
}

TEST_F(TweenTest, StaleHandleCannotReachATweenThatReusedItsSlot) {
    Tween old = Tweens::LocalMove(*cube, {1.0f, 0.0f, 0.0f}, 0.125f);
    Frames(4);
    // Taken after the first tween has finished, so an unchanged count after the next start means
    // that its slot was used again.
    const std::size_t slots = TweenManager::Current().SlotCount();
    int completions = 0;
    Tween fresh = Tweens::LocalMove(*cube, {2.0f, 0.0f, 0.0f}, 0.125f).OnComplete([&] { ++completions; });
    // An assertion that stops the test, because without reuse the stale handle would have nothing
    // to confuse and the checks below would prove nothing.
    ASSERT_EQ(TweenManager::Current().SlotCount(), slots) << "the finished tween's slot is reused";

    // Calls through a stale handle must be ignored but still return something to chain on. If they
    // got through, the new tween would loop endlessly or fail in this callback.
    old.SetLoops(-1).OnComplete([] { FAIL() << "reached the new tween"; });
    old.Kill(true);
    old.Kill();
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    Frames(4);
    EXPECT_EQ(X(), 2.0f);
    EXPECT_EQ(completions, 1);

    // A handle that never had a tween behaves like a stale one: setters and kills do nothing.
    Tween none;
    none.SetEase(Ease::Linear).Kill(true);
    EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenTest, TweenStartedFromACallbackWaitsForTheNextStep) {
    Tweens::LocalMove(*cube, {1.0f, 0.0f, 0.0f}, 0.125f).SetEase(Ease::Linear).OnComplete([this] {
        Tweens::LocalMove(*cube, {2.0f, 0.0f, 0.0f}, 0.125f).SetEase(Ease::Linear);
    });
    // A free slot behind the first tween: the new one lands there, where the running step has yet to look.
    Tweens::LocalMove(*GameObject::Create("Spare"), glm::vec3(1.0f), 1.0f).Kill();
    Frames(4);
    // The callback ran in this fourth frame. Had the new tween been stepped in it too, x would
    // already be 1.25.
    EXPECT_EQ(X(), 1.0f);
    Frames(1);
    EXPECT_EQ(X(), 1.25f);
}

TEST_F(TweenTest, ChainedTweensReuseTheirSlots) {
    int rounds = 0;
    // The function refers to itself by reference in order to chain, so it and the counter must
    // outlive the frames below.
    std::function<void()> next = [&] {
        // Counts finished tweens: 49 calls start another and the 50th does not. Each new tween
        // starts with the next frame and takes four, so 4 * 50 frames are just enough.
        if (++rounds < 50)
            Tweens::LocalMove(*cube, glm::vec3(static_cast<float>(rounds)), 0.125f).OnComplete(next);
    };
    Tweens::LocalMove(*cube, glm::vec3(0.0f), 0.125f).OnComplete(next);
    Frames(4 * 50);
    EXPECT_EQ(rounds, 50);
    // Two slots leave room for a finishing tween that still holds its own while its callback
    // starts the next. Without reuse the table would grow with each round.
    EXPECT_LE(TweenManager::Current().SlotCount(), 2u);
}

TEST_F(TweenTest, KillsDuringTheStepTakeEffectAtOnce) {
    // The trigger sits between its victims in the table: one was already advanced this step, one not yet.
    auto* before = GameObject::Create("Before");
    auto* after = GameObject::Create("After");
    int victimCompletions = 0;
    Tween first = Tweens::LocalMove(*before, {1.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
        ++victimCompletions;
    });
    // Declared empty first, because the callback below needs to name both handles, one of them its
    // own, before their tweens exist.
    Tween trigger;
    Tween last;
    trigger = Tweens::LocalMove(*cube, {1.0f, 0.0f, 0.0f}, 0.125f).OnComplete([&] {
        first.Kill();
        last.Kill();
        trigger.Kill(true);  // itself, already finished
    });
    last = Tweens::LocalMove(*after, {1.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
        ++victimCompletions;
    });

    Frames(4);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(last.IsActive());
    // The first tween was stepped before the trigger and so got all four frames, 4/32. The last
    // one comes after the trigger and got three, 3/32.
    EXPECT_EQ(before->GetTransform().LocalPosition().x, 0.125f);
    EXPECT_EQ(after->GetTransform().LocalPosition().x, 0.09375f)
        << "killed before its turn in the fourth step";
    // 40 frames are 1.25 s, longer than either victim's whole play, so a survivor would have moved
    // and completed.
    Frames(40);
    EXPECT_EQ(before->GetTransform().LocalPosition().x, 0.125f);
    EXPECT_EQ(after->GetTransform().LocalPosition().x, 0.09375f);
    EXPECT_EQ(victimCompletions, 0);
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 0u);
}

TEST_F(TweenTest, SettersMayKillTheirOwnTweenOrStartOthers) {
    float value = 0.0f;
    int completions = 0;
    Tween self;
    self = Tweens::To([&] { return value; },
                      [&](float v) {
                          // The first step writes a small value and then kills with completion,
                          // which writes the end value 10 through this same setter while it is
                          // still running. The kill inside that second call must do nothing, or
                          // the setter would recurse without end and the callback could run twice.
                          value = v;
                          self.Kill(true);
                      },
                      10.0f, 1.0f)
               .OnComplete([&] { ++completions; });
    Frames(1);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);

    // A small setter is stored inside its slot; the table growing while it runs must not move it.
    std::size_t seen = 0;
    Tweens::To([] { return 0.0f; },
               [this, &seen](float) {
                   for (int i = 0; i < 64; ++i) Tweens::LocalMove(*cube, glm::vec3(1.0f), 1.0f);
                   // Goes through the captured reference after the table has grown, so a closure
                   // that had been moved away could not reach the variable here.
                   seen = 64;
               },
               1.0f, 1.0f);
    Frames(1);
    EXPECT_EQ(seen, 64u);
}

TEST_F(TweenTest, FailingSetterEndsOnlyItsOwnTweenAndBadValueTweensAreRefused) {
    LogCapture log;
    Tween broken =
        Tweens::To([] { return 0.0f; }, [](float) { throw std::runtime_error("no canvas"); }, 1.0f, 1.0f);
    // Started after the broken tween, so it shows that the exception does not cut the step short.
    // One frame of eight gives 0.125.
    Tweens::LocalMove(*cube, {1.0f, 0.0f, 0.0f}, 0.25f).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_FALSE(broken.IsActive());
    EXPECT_TRUE(log.Contains("A tween failed and was killed: no canvas"));
    EXPECT_EQ(X(), 0.125f);

    Tween refused = Tweens::To(
        nullptr, [](float) {}, 1.0f, 1.0f);
    // A refused tween hands back an inert handle instead of throwing, so callers can go on
    // chaining.
    EXPECT_FALSE(refused.IsActive());
    EXPECT_EQ(log.Count("A value tween needs both a getter and a setter; none was started"), 1u);
}

// --- target lifetime ------------------------------------------------------------------------------------

TEST_F(TweenTest, DestroyingTheTargetEndsItsTweensSilently) {
    auto* fader = cube->AddComponent<Fader>();
    int completions = 0;
    Tween move = Tweens::LocalMove(*cube, {1.0f, 0.0f, 0.0f}, 0.25f).OnComplete([&] { ++completions; });
    Tween fade = FadeOut(*fader, 0.25f).OnComplete([&] { ++completions; });
    Frames(2);
    // The object lives on until the end of the frame, so the handles are checked after one more
    // frame.
    Object::Destroy(cube);
    Frames(1);  // the object goes at the end of this frame
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    Frames(8);  // a fade still running would write into the freed component
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 0u);
}

TEST_F(TweenTest, KillAllEndsOnlyTheTweensOfThatObject) {
    auto* fader = cube->AddComponent<Fader>();
    auto* other = GameObject::Create("Other");
    Tweens::LocalMove(*cube, {1.0f, 0.0f, 0.0f}, 0.25f).SetEase(Ease::Linear);
    Tween chained;
    // KillAll with completion runs this callback while it is still working through the cube's
    // tweens, so a new tween appears in the middle of the kill.
    Tweens::Scale(*cube, 2.0f, 0.25f).OnComplete([&] { chained = Tweens::Scale(*cube, 1.0f, 0.25f); });
    Tween fade = FadeOut(*fader, 0.25f);
    Tween elsewhere = Tweens::LocalMove(*other, {1.0f, 0.0f, 0.0f}, 0.25f);
    Frames(2);

    // The three are the move, the scale and the fade, which belongs to the cube through its link.
    // The chained tween is not counted.
    EXPECT_EQ(Tweens::KillAll(*cube, true), 3);
    EXPECT_EQ(X(), 1.0f);
    EXPECT_EQ(fader->Alpha, 0.0f);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(elsewhere.IsActive());
    EXPECT_TRUE(chained.IsActive()) << "a tween started by a completing one is not part of the kill";
    // Only the chained tween is left on the cube; the one on the other object is not touched.
    EXPECT_EQ(Tweens::KillAll(*cube), 1);
}

// Starts tweens from its OnDestroy, which runs while the runtime tears down, after the tween service.
class TweensOnDestroy : public Component {
  public:
    // Must be set before the object is destroyed, since OnDestroy writes through it
    // unconditionally.
    bool* StartedOne = nullptr;

  protected:
    void OnDestroy() override {
        *StartedOne = Tweens::LocalMove(GetGameObject(), glm::vec3(1.0f), 1.0f).IsActive();
        // KillAll, too, must cope with being called when the tween service is gone.
        Tweens::KillAll(GetGameObject(), true);
    }
};

TEST(TweenTeardown, RuntimeWithLiveTweensEndsThemWithoutCallbacksAndFreesTheirCaptures) {
    auto owned = std::make_shared<int>(0);
    int completions = 0;
    // Starts as true, so the false expected at the end proves that OnDestroy really ran and wrote
    // it.
    bool startedDuringTeardown = true;
    {
        // Lives in an inner block, so teardown is complete before the checks, while the variables
        // the callbacks refer to still exist.
        Runtime rt;
        auto* cube = GameObject::Create("Cube");
        auto* fader = cube->AddComponent<Fader>();
        cube->AddComponent<TweensOnDestroy>()->StartedOne = &startedDuringTeardown;
        Tweens::LocalMove(*cube, glm::vec3(1.0f), 1.0f).OnComplete([owned, &completions] { ++completions; });
        FadeOut(*fader, 1.0f).OnComplete([owned, &completions] { ++completions; });
        // Not linked to an object and endless, so nothing but the teardown ends it. Its getter and
        // its setter each hold a copy of the pointer.
        Tweens::To([owned] { return 0.0f; }, [owned](float) {}, 1.0f, 1.0f).SetLoops(-1);
        rt.Frame(DT);
    }
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(startedDuringTeardown);
    // The tweens held four copies: one in each completion callback and two here in the value
    // tween. A single leaked callback would keep the count above 1.
    EXPECT_EQ(owned.use_count(), 1) << "every captured callback was released";
}

}  // namespace
}  // namespace Engine
