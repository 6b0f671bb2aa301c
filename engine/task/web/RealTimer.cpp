// RealTimer for the browser, which gives the page no threads: one page timeout, armed for the earliest
// deadline, hands expired waits to the scheduler queue between frames.
#include "engine/task/RealTimer.h"

#include <emscripten/eventloop.h>

#include <algorithm>

namespace Engine {

RealTimer::RealTimer() = default;

RealTimer::~RealTimer() {
    Stop();
}

void RealTimer::Schedule(Clock::time_point deadline, Expired onExpired) {
    if (_stopped) return;
    _entries.push(Entry{deadline, _order++, std::move(onExpired)});
    Arm();
}

void RealTimer::Arm() {
    if (_timeout) emscripten_clear_timeout(_timeout);
    _timeout = 0;
    if (_entries.empty() || _stopped) return;
    auto wait = std::chrono::duration<double, std::milli>(_entries.top().Deadline - Clock::now()).count();
    _timeout = emscripten_set_timeout(&RealTimer::OnTimeout, std::max(0.0, wait), this);
}

void RealTimer::OnTimeout(void* self) {
    auto& timer = *static_cast<RealTimer*>(self);
    timer._timeout = 0;
    // Timeouts may fire a little early; whatever is not yet due waits for the next one.
    while (!timer._entries.empty() && timer._entries.top().Deadline <= Clock::now()) {
        auto expired = std::move(const_cast<Entry&>(timer._entries.top()).OnExpired);
        timer._entries.pop();
        expired();
    }
    timer.Arm();
}

std::vector<RealTimer::Expired> RealTimer::Stop() {
    _stopped = true;
    if (_timeout) emscripten_clear_timeout(_timeout);
    _timeout = 0;
    std::vector<Expired> remaining;
    while (!_entries.empty()) {
        remaining.push_back(std::move(const_cast<Entry&>(_entries.top()).OnExpired));
        _entries.pop();
    }
    return remaining;
}

}  // namespace Engine
