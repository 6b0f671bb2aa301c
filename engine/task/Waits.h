// The waits a frame-tied routine can await. Each is polled in the update step and ends the routine with
// OperationCanceledError when its token is cancelled.
#pragma once

#include <cstdint>
#include <functional>
#include "engine/task/Coroutine.h"

#include "engine/core/CancellationToken.h"
#include "engine/task/TaskScheduler.h"

namespace Engine {

namespace detail {
struct WaitAwaiterBase {
    CancellationToken Token;
    WaitOutcome Outcome = WaitOutcome::Pending;
    void await_resume() const {
        if (Outcome == WaitOutcome::Cancelled) throw OperationCanceledError();
    }
};
}  // namespace detail

/// Waits `seconds` of game time (frame time x time scale), or of real frame time with ignoreTimeScale.
struct Delay : detail::WaitAwaiterBase {
    double Seconds;
    bool IgnoreTimeScale;
    explicit Delay(double seconds, CancellationToken token = {}, bool ignoreTimeScale = false)
        : WaitAwaiterBase{std::move(token)}, Seconds(seconds), IgnoreTimeScale(ignoreTimeScale) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        TaskScheduler::Current().WaitSeconds(
            h, Seconds, IgnoreTimeScale ? TaskScheduler::Clock::Unscaled : TaskScheduler::Clock::Scaled,
            Token, &Outcome);
    }
};

/// Waits whole milliseconds of game time.
inline Delay DelayMs(std::int64_t milliseconds, CancellationToken token = {}, bool ignoreTimeScale = false) {
    return Delay(static_cast<double>(milliseconds) / 1000.0, std::move(token), ignoreTimeScale);
}

/// Resumes in the update step of the next frame.
struct NextFrame : detail::WaitAwaiterBase {
    explicit NextFrame(CancellationToken token = {}) : WaitAwaiterBase{std::move(token)} {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        TaskScheduler::Current().WaitFrames(h, 1, Token, &Outcome);
    }
};

/// Resumes in the first update step in which the condition holds (polled once per frame).
struct WaitUntil : detail::WaitAwaiterBase {
    std::function<bool()> Condition;
    explicit WaitUntil(std::function<bool()> condition, CancellationToken token = {})
        : WaitAwaiterBase{std::move(token)}, Condition(std::move(condition)) {}
    bool await_ready() const { return Condition(); }
    void await_suspend(std::coroutine_handle<> h) {
        TaskScheduler::Current().WaitUntil(h, std::move(Condition), Token, &Outcome);
    }
};

/// Waits wall-clock milliseconds on a timer thread; the routine continues on the main thread, in the
/// update step after the time is up.
struct RealTimeDelay : detail::WaitAwaiterBase {
    std::int64_t Milliseconds;
    explicit RealTimeDelay(std::int64_t milliseconds, CancellationToken token = {})
        : WaitAwaiterBase{std::move(token)}, Milliseconds(milliseconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        TaskScheduler::Current().WaitRealTime(h, Milliseconds, Token, &Outcome);
    }
};

}  // namespace Engine
