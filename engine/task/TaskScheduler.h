// TaskScheduler: where suspended frame-tied routines wait. Every wait is polled in the update step of the
// frame loop, so continuations always run on the main thread, between the per-frame updates and
// after-update. A wait registered while the scheduler is polling is first polled in the next frame's
// update step, so a routine cannot spin inside one frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>
#include "engine/task/Coroutine.h"

#include "engine/core/CancellationToken.h"
#include "engine/core/RuntimeService.h"
#include "engine/core/Time.h"

namespace Engine {

class RealTimer;

enum class WaitOutcome { Pending, Completed, Cancelled };

class Runtime;

/// A service of the runtime, first in the update step, so continuations run before the other services.
class TaskScheduler final : public RuntimeService {
  public:
    enum class Clock { Scaled, Unscaled };

    explicit TaskScheduler(const TimeState& time);
    explicit TaskScheduler(Runtime& runtime);
    ~TaskScheduler() override;
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    /// The scheduler of the current runtime.
    static TaskScheduler& Current();

    /// Resumes `handle` once `seconds` of game time (Scaled) or real frame time (Unscaled) have passed
    /// since now. `outcome` is written before the resume.
    void WaitSeconds(std::coroutine_handle<> handle, double seconds, Clock clock, CancellationToken token,
                     WaitOutcome* outcome);
    /// Resumes `handle` in the update step of a later frame (frames ahead: 1 = the next frame).
    void WaitFrames(std::coroutine_handle<> handle, std::int64_t frames, CancellationToken token,
                    WaitOutcome* outcome);
    /// Resumes `handle` in the first update step in which `condition` holds.
    void WaitUntil(std::coroutine_handle<> handle, std::function<bool()> condition, CancellationToken token,
                   WaitOutcome* outcome);
    /// Resumes `handle` on the main thread, in the first update step after `milliseconds` of wall-clock
    /// time have passed (a timer thread measures them).
    void WaitRealTime(std::coroutine_handle<> handle, std::int64_t milliseconds, CancellationToken token,
                      WaitOutcome* outcome);

    /// Runs in the update step: resumes every wait that is over or cancelled.
    void Tick();
    int UpdateOrder() const override { return UPDATE_ORDER; }
    void UpdateStep() override { Tick(); }
    /// Ends every pending wait as cancelled so the routines unwind and free themselves; later waits are
    /// cancelled at once. Used when the runtime is torn down.
    void Shutdown() override;
    bool IsShuttingDown() const { return _shuttingDown; }
    std::size_t PendingCount() const { return _waits.size() + _realTimeWaiting; }

    static constexpr int UPDATE_ORDER = -1000000;
    static constexpr std::size_t RESERVED_WAITS = 128;

  private:
    enum class Kind { Seconds, Frames, Condition, Posted };
    struct Wait {
        std::coroutine_handle<> Handle;
        Kind WaitKind;
        Clock WaitClock = Clock::Scaled;
        double Until = 0.0;
        std::int64_t Frame = 0;
        std::function<bool()> Condition;
        CancellationToken Token;
        WaitOutcome* Outcome = nullptr;
    };
    void Add(Wait wait);
    bool IsOver(const Wait& wait) const;

    const TimeState& _time;
    std::vector<Wait> _waits;
    std::vector<Wait> _ready;  // reused between ticks so an idle frame allocates nothing
    bool _shuttingDown = false;

    // Real-time waits come back from the timer thread through this queue.
    friend class RealTimer;
    std::unique_ptr<RealTimer> _timer;
    std::mutex _postedMutex;
    std::vector<Wait> _posted;
    std::size_t _realTimeWaiting = 0;
};

}  // namespace Engine
