// Task<T>: a frame-tied routine written as a C++20 coroutine. A task starts running at once, up to its
// first wait; its waits resume in the frame loop's update step. Awaiting a task resumes the awaiter when
// it finishes and hands over its result or rethrows its failure.
//
// Dropping a task that has not finished does not stop it: it runs on as a fire-and-forget routine and
// frees itself at the end. A failure or cancellation that nobody awaited is written to the log and ends
// that routine only.
#pragma once

#include <exception>
#include <optional>
#include <utility>
#include "engine/task/Coroutine.h"
#include "engine/task/FramePool.h"

namespace Engine {

namespace detail {

void LogUnobservedFailure(const std::exception_ptr& error);

struct TaskPromiseBase {
    std::coroutine_handle<> Continuation;
    std::exception_ptr Error;
    bool Detached = false;
    bool Done = false;
    bool Observed = false;

    // Frames come from the pool: a routine started in a frame of play costs no heap allocation.
    static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { FramePool::Free(frame, size); }

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept {
            auto& p = self.promise();
            p.Done = true;
            if (p.Continuation) return p.Continuation;
            if (p.Detached) {
                if (p.Error) LogUnobservedFailure(p.Error);
                self.destroy();
            }
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { Error = std::current_exception(); }
};

}  // namespace detail

template <class T = void>
class [[nodiscard]] Task {
  public:
    struct promise_type : detail::TaskPromiseBase {
        std::optional<T> Value;
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        template <class U>
        void return_value(U&& value) {
            Value.emplace(std::forward<U>(value));
        }
    };

    Task() = default;
    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Release();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Task() { Release(); }

    bool IsDone() const { return !_handle || _handle.promise().Done; }
    bool IsFaulted() const { return _handle && _handle.promise().Done && _handle.promise().Error; }
    /// Lets the routine run on by itself; its failure, if any, goes to the log.
    void Forget() && { Task dropped = std::move(*this); }

    auto operator co_await() && noexcept { return Awaiter{_handle}; }
    auto operator co_await() & noexcept { return Awaiter{_handle}; }

    /// The result of a finished task (rethrows its failure).
    T Result() {
        auto& p = _handle.promise();
        p.Observed = true;
        if (p.Error) std::rethrow_exception(p.Error);
        return std::move(*p.Value);
    }

  private:
    explicit Task(std::coroutine_handle<promise_type> h) : _handle(h) {}

    struct Awaiter {
        std::coroutine_handle<promise_type> Handle;
        bool await_ready() const noexcept { return !Handle || Handle.promise().Done; }
        void await_suspend(std::coroutine_handle<> awaiting) noexcept {
            Handle.promise().Continuation = awaiting;
        }
        T await_resume() {
            auto& p = Handle.promise();
            p.Observed = true;
            if (p.Error) std::rethrow_exception(p.Error);
            return std::move(*p.Value);
        }
    };

    void Release() {
        if (!_handle) return;
        auto& p = _handle.promise();
        if (p.Done) {
            if (p.Error && !p.Observed) detail::LogUnobservedFailure(p.Error);
            _handle.destroy();
        } else {
            p.Detached = true;
        }
        _handle = {};
    }

    std::coroutine_handle<promise_type> _handle;
};

template <>
class [[nodiscard]] Task<void> {
  public:
    struct promise_type : detail::TaskPromiseBase {
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        void return_void() noexcept {}
    };

    Task() = default;
    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Release();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Task() { Release(); }

    bool IsDone() const { return !_handle || _handle.promise().Done; }
    bool IsFaulted() const { return _handle && _handle.promise().Done && _handle.promise().Error; }
    void Forget() && { Task dropped = std::move(*this); }

    auto operator co_await() && noexcept { return Awaiter{_handle}; }
    auto operator co_await() & noexcept { return Awaiter{_handle}; }

    void Result() {
        auto& p = _handle.promise();
        p.Observed = true;
        if (p.Error) std::rethrow_exception(p.Error);
    }

  private:
    explicit Task(std::coroutine_handle<promise_type> h) : _handle(h) {}

    struct Awaiter {
        std::coroutine_handle<promise_type> Handle;
        bool await_ready() const noexcept { return !Handle || Handle.promise().Done; }
        void await_suspend(std::coroutine_handle<> awaiting) noexcept {
            Handle.promise().Continuation = awaiting;
        }
        void await_resume() {
            if (!Handle) return;
            auto& p = Handle.promise();
            p.Observed = true;
            if (p.Error) std::rethrow_exception(p.Error);
        }
    };

    void Release() {
        if (!_handle) return;
        auto& p = _handle.promise();
        if (p.Done) {
            if (p.Error && !p.Observed) detail::LogUnobservedFailure(p.Error);
            _handle.destroy();
        } else {
            p.Detached = true;
        }
        _handle = {};
    }

    std::coroutine_handle<promise_type> _handle;
};

}  // namespace Engine
