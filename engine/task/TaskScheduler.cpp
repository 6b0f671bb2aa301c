#include "engine/task/TaskScheduler.h"

#include "engine/core/Runtime.h"
#include "engine/task/RealTimer.h"

namespace Engine {
namespace {
// Frame times add up in floating point; without a little slack a 2 s wait at 1/60 s frames could end a
// frame late on rounding alone.
constexpr double TIME_EPSILON = 1e-6;
}  // namespace

TaskScheduler::TaskScheduler(const TimeState& time) : _time(time) {
    // Room for every wait of a busy frame of play, so starting a routine there allocates nothing.
    _waits.reserve(RESERVED_WAITS);
    _ready.reserve(RESERVED_WAITS);
}

TaskScheduler::TaskScheduler(Runtime& runtime) : TaskScheduler(runtime.GetTime()) {}

TaskScheduler::~TaskScheduler() {
    Shutdown();
}

TaskScheduler& TaskScheduler::Current() {
    return Runtime::Current().Service<TaskScheduler>();
}

void TaskScheduler::Add(Wait wait) {
    if (wait.Outcome) *wait.Outcome = WaitOutcome::Pending;
    if (_shuttingDown) {
        // Nothing will ever tick again: settle the wait at once so the routine unwinds.
        if (wait.Outcome) *wait.Outcome = WaitOutcome::Cancelled;
        wait.Handle.resume();
        return;
    }
    _waits.push_back(std::move(wait));
}

void TaskScheduler::WaitSeconds(std::coroutine_handle<> handle, double seconds, Clock clock,
                                CancellationToken token, WaitOutcome* outcome) {
    double now = clock == Clock::Scaled ? _time.Time : _time.UnscaledTime;
    Wait w{handle, Kind::Seconds, clock, now + seconds, 0, {}, std::move(token), outcome};
    Add(std::move(w));
}

void TaskScheduler::WaitFrames(std::coroutine_handle<> handle, std::int64_t frames, CancellationToken token,
                               WaitOutcome* outcome) {
    Wait w{handle, Kind::Frames,     Clock::Scaled, 0.0, _time.FrameCount + frames,
           {},     std::move(token), outcome};
    Add(std::move(w));
}

void TaskScheduler::WaitUntil(std::coroutine_handle<> handle, std::function<bool()> condition,
                              CancellationToken token, WaitOutcome* outcome) {
    Wait w{handle, Kind::Condition, Clock::Scaled, 0.0, 0, std::move(condition), std::move(token), outcome};
    Add(std::move(w));
}

void TaskScheduler::WaitRealTime(std::coroutine_handle<> handle, std::int64_t milliseconds,
                                 CancellationToken token, WaitOutcome* outcome) {
    if (outcome) *outcome = WaitOutcome::Pending;
    Wait w{handle, Kind::Posted, Clock::Unscaled, 0.0, 0, {}, std::move(token), outcome};
    if (_shuttingDown) {
        Add(std::move(w));
        return;
    }
    if (!_timer) _timer = std::make_unique<RealTimer>();
    ++_realTimeWaiting;
    auto deadline = RealTimer::Clock::now() + std::chrono::milliseconds(milliseconds);
    _timer->Schedule(deadline, [this, w = std::move(w)]() mutable {
        std::lock_guard lock(_postedMutex);
        _posted.push_back(std::move(w));
    });
}

bool TaskScheduler::IsOver(const Wait& wait) const {
    switch (wait.WaitKind) {
        case Kind::Seconds:
            return (wait.WaitClock == Clock::Scaled ? _time.Time : _time.UnscaledTime) >=
                   wait.Until - TIME_EPSILON;
        case Kind::Frames:
            return _time.FrameCount >= wait.Frame;
        case Kind::Condition:
            return wait.Condition();
        case Kind::Posted:
            return true;
    }
    return true;
}

void TaskScheduler::Tick() {
    {
        std::lock_guard lock(_postedMutex);
        if (!_posted.empty()) {
            _realTimeWaiting -= _posted.size();
            for (auto& w : _posted) _waits.push_back(std::move(w));
            _posted.clear();
        }
    }
    // Settle only the waits that existed when the tick began; a resumed routine that waits again lands in
    // _waits behind them and is first polled next frame.
    std::size_t count = _waits.size();
    std::size_t kept = 0;
    _ready.clear();
    for (std::size_t i = 0; i < count; ++i) {
        Wait& w = _waits[i];
        bool cancelled = w.Token.IsCancellationRequested();
        if (cancelled || IsOver(w)) {
            if (w.Outcome) *w.Outcome = cancelled ? WaitOutcome::Cancelled : WaitOutcome::Completed;
            _ready.push_back(std::move(w));
        } else {
            if (kept != i) _waits[kept] = std::move(w);
            ++kept;
        }
    }
    _waits.erase(_waits.begin() + static_cast<std::ptrdiff_t>(kept),
                 _waits.begin() + static_cast<std::ptrdiff_t>(count));
    // Resume in registration order, after the list is consistent again (a routine may register new waits).
    for (std::size_t i = 0; i < _ready.size(); ++i) {
        auto handle = _ready[i].Handle;
        handle.resume();
    }
    _ready.clear();
}

void TaskScheduler::Shutdown() {
    if (_shuttingDown) return;
    _shuttingDown = true;
    if (_timer) {
        for (auto& expired : _timer->Stop()) expired();  // moves the waits into _posted
    }
    {
        std::lock_guard lock(_postedMutex);
        for (auto& w : _posted) _waits.push_back(std::move(w));
        _posted.clear();
        _realTimeWaiting = 0;
    }
    // Waits added while unwinding are settled inside Add, so this loop empties the list.
    while (!_waits.empty()) {
        Wait w = std::move(_waits.front());
        _waits.erase(_waits.begin());
        if (w.Outcome) *w.Outcome = WaitOutcome::Cancelled;
        w.Handle.resume();
    }
}

}  // namespace Engine
