// RealTimer: one background thread that measures wall-clock waits and hands each expired wait back to
// the main thread's scheduler queue. It never runs game code itself.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace Engine {

class RealTimer {
public:
    using Clock = std::chrono::steady_clock;
    using Expired = std::function<void()>;

    RealTimer();
    ~RealTimer();

    /// `onExpired` runs on the timer thread when the deadline has passed.
    void Schedule(Clock::time_point deadline, Expired onExpired);
    /// Stops the thread; returns the callbacks that never expired so the caller can settle them.
    std::vector<Expired> Stop();

private:
    struct Entry {
        Clock::time_point Deadline;
        std::uint64_t Order;
        Expired OnExpired;
        bool operator>(const Entry& other) const {
            return Deadline != other.Deadline ? Deadline > other.Deadline : Order > other.Order;
        }
    };
    void Run(std::stop_token stop);

    std::mutex _mutex;
    std::condition_variable_any _wake;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> _entries;
    std::uint64_t _order = 0;
    bool _stopped = false;
    std::jthread _thread;
};

}  // namespace Engine
