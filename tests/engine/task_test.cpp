// Frame-tied tasks: waits in game time, frames and real time, cancellation, awaiting, fire-and-forget.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene_io/SceneManager.h"
#include "engine/task/Task.h"
#include "engine/task/Waits.h"

namespace Engine {
namespace {

// Coroutines are driven by calling Runtime::Frame by hand with a fixed step, so a wait can be
// checked against an exact frame number instead of the clock. A routine is either kept as a Task
// and polled with IsDone, or released with Forget and judged by the variables it writes, the
// captured log and the scheduler's pending count. The fixture gives each test its own Runtime; the
// tests for time scales and teardown create further ones in inner scopes.
constexpr double DT = 1.0 / 60.0;

class TaskTest : public ::testing::Test {
  protected:
    // Runs frames until `done` or the bound; returns the frames run.
    int RunUntil(const std::function<bool()>& done, int bound = 10000) {
        int n = 0;
        // The condition is checked before each frame, so a finished task costs none. Reaching the
        // bound is no failure by itself: the caller has to check the outcome.
        while (!done() && n < bound) {
            rt.Frame(DT);
            ++n;
        }
        return n;
    }
    Runtime rt;
};

// The parameters are taken by value because the coroutine outlives the call; frameOut must point
// to something that lives until the wait ends. A cancelled wait throws and leaves *frameOut
// untouched.
Task<> WaitThenMark(double seconds, std::int64_t* frameOut, CancellationToken token = {}) {
    co_await Delay(seconds, token);
    *frameOut = Time::FrameCount();
}

TEST_F(TaskTest, DelayResumesInTheUpdateStepOfTheFrameItsGameTimeIsUsedUp) {
    struct Case {
        double Seconds;
        float TimeScale;
        std::int64_t Frame;
    };
    // Started at frame 0: 2 s at 1/60 s frames end at frame 120; at half speed, 240; 0 s resumes in the
    // first update step.
    for (auto c : {Case{2.0, 1.0f, 120}, Case{2.0, 0.5f, 240}, Case{0.5, 2.0f, 15}, Case{0.0, 1.0f, 1}}) {
        // A new Runtime per case starts the frame count afresh. At scale 2, a frame of 1/60 s uses
        // up 1/30 s of game time, so 0.5 s takes 15 frames.
        Runtime local;
        Time::SetTimeScale(c.TimeScale);
        std::int64_t frame = -1;
        WaitThenMark(c.Seconds, &frame).Forget();
        // 400 frames exceed the longest expected wait of 240, so a wait that does not end leaves
        // -1 and fails instead of hanging.
        for (int i = 0; i < 400 && frame < 0; ++i) local.Frame(DT);
        EXPECT_EQ(frame, c.Frame) << c.Seconds << " s at scale " << c.TimeScale;
    }
}

TEST_F(TaskTest, UnscaledDelayAndNextFrameIgnoreTheTimeScale) {
    // At scale zero game time stands still, so a scaled delay of 0.5 s would not end.
    Time::SetTimeScale(0.0f);
    std::vector<std::int64_t> frames;
    // A coroutine lambda reads its captures through the lambda object, so it must be a named local
    // that outlives the task, not a temporary called on the spot.
    auto routine = [&]() -> Task<> {
        co_await Delay(0.5, {}, true);
        frames.push_back(Time::FrameCount());
        co_await NextFrame();
        frames.push_back(Time::FrameCount());
        co_await NextFrame();
        frames.push_back(Time::FrameCount());
    };
    auto task = routine();
    RunUntil([&] { return task.IsDone(); });
    // Half a second at 1/60 s a frame is 30 frames, and each NextFrame adds exactly one.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{30, 31, 32}));
}

TEST_F(TaskTest, AwaitingATaskHandsOverItsResultAndItsFailure) {
    auto inner = [](int v) -> Task<int> {
        co_await NextFrame();
        co_return v * 2;
    };
    auto failing = []() -> Task<int> {
        // Suspending before the throw means that no caller is on the stack to catch it: the task
        // has to keep the exception and raise it again at the co_await.
        co_await NextFrame();
        throw std::runtime_error("boom");
    };
    int result = 0;
    std::string caught;
    auto outer = [&]() -> Task<> {
        result = co_await inner(21);
        try {
            co_await failing();
        } catch (const std::exception& e) {
            caught = e.what();
        }
    };
    // Capture starts before the task does, so that nothing logged early is missed.
    LogCapture log;
    auto t = outer();
    RunUntil([&] { return t.IsDone(); });
    EXPECT_EQ(result, 42);
    EXPECT_EQ(caught, "boom");
    EXPECT_TRUE(log.Lines().empty()) << "an observed failure is not logged";
}

TEST_F(TaskTest, FireAndForgetFailuresAndCancellationsAreLoggedAndEndOnlyThatRoutine) {
    LogCapture log;
    int after = 0;
    auto failing = [&]() -> Task<> {
        co_await NextFrame();
        throw std::runtime_error("broken routine");
        ++after;
    };
    CancellationTokenSource cts;
    auto cancelled = [&](CancellationToken token) -> Task<> {
        // Ten seconds would take 600 frames and the test runs three, so only the token can end
        // this wait.
        co_await Delay(10.0, token);
        ++after;
    };
    int survivor = 0;
    auto healthy = [&]() -> Task<> {
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame();
            ++survivor;
        }
    };
    failing().Forget();
    cancelled(cts.Token()).Forget();
    healthy().Forget();
    // All three routines wait for this frame or beyond: the failing one throws in it, the healthy
    // one takes its first of three steps, and the delay is still pending when it is cancelled.
    rt.Frame(DT);
    cts.Cancel();
    rt.Frame(DT);
    rt.Frame(DT);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(survivor, 3);
    EXPECT_TRUE(log.Contains("Routine failed: broken routine"));
    EXPECT_TRUE(log.Contains("Routine cancelled"));
    // The cancelled wait must be gone from the scheduler too, not just marked, although its time
    // is far from used up.
    EXPECT_EQ(rt.Service<TaskScheduler>().PendingCount(), 0u);
}

TEST_F(TaskTest, DestroyTokenEndsARoutineWithoutTouchingTheDestroyedComponent) {
    class Slider : public Component {
      public:
        int Steps = 0;
        Task<> Slide() {
            // Fetched once while the component is alive and kept in the coroutine's own frame, so
            // the wait can test it later without going through `this`.
            auto token = DestroyToken();
            for (;;) {
                co_await NextFrame(token);
                ++Steps;  // touches `this`: only safe because the token ended us first
            }
        }
    };
    LogCapture log;
    auto* go = GameObject::Create("Cube");
    auto* slider = go->AddComponent<Slider>();
    slider->Slide().Forget();
    rt.Frame(DT);
    rt.Frame(DT);
    // Last look at slider: once the object is destroyed the pointer dangles, so the rest is judged
    // by the scheduler and the log.
    EXPECT_EQ(slider->Steps, 2);
    Object::Destroy(go);
    rt.Frame(DT);  // destroyed at the end of this frame
    rt.Frame(DT);  // the wait sees the cancelled token and unwinds
    EXPECT_EQ(rt.Service<TaskScheduler>().PendingCount(), 0u);
    EXPECT_TRUE(log.Contains("Routine cancelled"));
}

TEST_F(TaskTest, AComponentsTokenIsCancelledFromItsTeardownAndStaysSoOnceItIsGone) {
    struct Watcher : Component {
        // Points to a variable of the test, because the component's own members cannot be read
        // after its destruction.
        bool* CancelledInOnDestroy = nullptr;
        void OnDestroy() override {
            if (CancelledInOnDestroy) *CancelledInOnDestroy = DestroyToken().IsCancellationRequested();
        }
    };
    bool cancelledInOnDestroy = false;
    auto* go = GameObject::Create("Watched");
    auto* watcher = go->AddComponent<Watcher>();
    watcher->CancelledInOnDestroy = &cancelledInOnDestroy;
    // A copy held by the test, which must stay usable after the component it came from has gone.
    const CancellationToken token = watcher->DestroyToken();
    EXPECT_TRUE(token.CanBeCancelled());
    // A default token belongs to no source, which is why it serves as the "no cancellation"
    // argument of the waits.
    EXPECT_FALSE(CancellationToken().CanBeCancelled());
    rt.Frame(DT);
    EXPECT_FALSE(token.IsCancellationRequested());
    Object::Destroy(go);
    EXPECT_FALSE(token.IsCancellationRequested()) << "destruction waits for the end of the frame";
    rt.Frame(DT);
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_TRUE(cancelledInOnDestroy) << "its own routines are ended before it hears of its end";
    // A new object may take the freed slot: the token still names the one that is gone.
    GameObject::Create("Next")->AddComponent<Watcher>();
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_FALSE(CancellationToken().IsCancellationRequested());
}

TEST_F(TaskTest, ASceneLoadTaskFinishesTheFrameAfterTheLoad) {
    class TwoScenes : public SceneSource {
      public:
        int SceneCount() const override { return 2; }
        std::string SceneName(int i) const override { return "S" + std::to_string(i); }
        void Build(int i, Scene& scene) override { scene.CreateRoot("Root" + std::to_string(i)); }
    } source;
    rt.SetSceneSource(&source);
    // Loads scene 0 at once, without a frame, so that Root0 is there to be replaced.
    rt.LoadSceneNow(0);
    std::int64_t doneAt = -1;
    auto load = [&]() -> Task<> {
        co_await SceneManager::LoadSceneAsync(1);
        doneAt = Time::FrameCount();
    };
    auto t = load();
    rt.Frame(DT);  // frame 1: the load happens at its end
    EXPECT_NE(rt.FindByPath("Root1"), nullptr);
    EXPECT_EQ(rt.FindByPath("Root0"), nullptr);
    // The new scene is already in place, yet the routine waiting for it has not resumed: code
    // after the co_await runs one frame later than the swap.
    EXPECT_EQ(doneAt, -1);
    rt.Frame(DT);
    EXPECT_EQ(doneAt, 2);
}

TEST_F(TaskTest, RealTimeDelayComesBackOnTheMainThread) {
    auto mainThread = std::this_thread::get_id();
    std::thread::id resumedOn;
    auto routine = [&]() -> Task<> {
        co_await RealTimeDelay(5);
        // Taken after the await, since a wait that resumed the routine directly from the timer's
        // thread would show here.
        resumedOn = std::this_thread::get_id();
    };
    auto t = routine();
    // Bounded by frames, not by a sleep: the frames only give the timer thread time to post back.
    RunUntil([&] { return t.IsDone(); }, 1000000);
    // RunUntil may have stopped at its bound; resumedOn would then be an empty id and the
    // comparison misleading.
    ASSERT_TRUE(t.IsDone());
    EXPECT_EQ(resumedOn, mainThread);
}

TEST_F(TaskTest, TearingTheRuntimeDownUnwindsSuspendedRoutinesSilently) {
    // Declared outside the inner scope so that it outlives the local Runtime and catches whatever
    // its teardown logs.
    LogCapture log;
    bool unwound = false;
    {
        Runtime local;
        auto routine = [&]() -> Task<> {
            // Lives in the coroutine's frame, so its destructor shows that the frame was unwound.
            // It holds a plain pointer because the lambda is destroyed before `local`, and a
            // capture could not be reached by then.
            struct Flag {
                bool* F;
                ~Flag() { *F = true; }
            } flag{&unwound};
            co_await Delay(100.0);
        };
        // No frame runs in this test, so `unwound` can become true only if the routine entered its
        // body before the teardown.
        routine().Forget();
        // Covers the other kind of wait, one in real time that is still far from due when the
        // Runtime goes.
        auto real = []() -> Task<> { co_await RealTimeDelay(60000); };
        real().Forget();
    }
    EXPECT_TRUE(unwound);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace Engine
