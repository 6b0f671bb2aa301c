// RealTimer: one background thread that measures wall-clock waits and hands each expired wait back to
// the main thread's scheduler queue. It never runs game code itself. The browser build has no threads:
// there the page's timeouts measure the waits and the callbacks run between frames (web/RealTimer.cpp).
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

    /// `onExpired` runs on the timer thread when the deadline has passed (web: on the page's thread).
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
#ifndef __EMSCRIPTEN__
    void Run(const std::stop_token& stop);
#else
    void Arm();
    static void OnTimeout(void* self);
    long _timeout = 0;
#endif

    std::mutex _mutex;
#ifndef __EMSCRIPTEN__
    std::condition_variable_any _wake;
#endif
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> _entries;
    std::uint64_t _order = 0;
#ifdef __EMSCRIPTEN__
    bool _stopped = false;  // the desktop's thread keeps its stop request itself
#else
    std::jthread _thread;
#endif
};

}  // namespace Engine
