/*
 * Runs callbacks at their deadlines on one background thread. Schedule queues an entry and wakes
 * Run, which sleeps until the earliest deadline. Stop joins the thread before it drains the queue,
 * so no callback is both run and returned.
 */
#include "engine/task/RealTimer.h"

namespace Engine {

RealTimer::RealTimer() : _thread([this](const std::stop_token& stop) { Run(stop); }) {}

RealTimer::~RealTimer() {
    Stop();
}

void RealTimer::Schedule(Clock::time_point deadline, Expired onExpired) {
    {
        std::lock_guard lock(_mutex);
        _entries.push(Entry{deadline, _order++, std::move(onExpired)});
    }
    _wake.notify_all();
}

std::vector<RealTimer::Expired> RealTimer::Stop() {
    if (_thread.joinable()) {
        _thread.request_stop();
        _wake.notify_all();
        _thread.join();
    }
    std::vector<Expired> remaining;
    std::lock_guard lock(_mutex);
    while (!_entries.empty()) {
        remaining.push_back(std::move(const_cast<Entry&>(_entries.top()).OnExpired));
        _entries.pop();
    }
    return remaining;
}

void RealTimer::Run(const std::stop_token& stop) {
    std::unique_lock lock(_mutex);
    while (!stop.stop_requested()) {
        if (_entries.empty()) {
            _wake.wait(lock, stop, [this] { return !_entries.empty(); });
            continue;
        }
        auto deadline = _entries.top().Deadline;
        if (Clock::now() < deadline) {
            // Only an earlier deadline ends this sleep early: during a 500 ms wait, a new 100 ms
            // entry does, an 800 ms one does not.
            _wake.wait_until(lock, stop, deadline, [this, deadline] {
                return !_entries.empty() && _entries.top().Deadline < deadline;
            });
            continue;
        }
        auto expired = std::move(const_cast<Entry&>(_entries.top()).OnExpired);
        _entries.pop();
        // The callback runs unlocked so that it can call Schedule, which takes the same
        // non-recursive mutex.
        lock.unlock();
        expired();
        lock.lock();
    }
}

}  // namespace Engine
