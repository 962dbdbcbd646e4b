#pragma once
#include <coroutine>
#include <vector>

#include "Engine/Async/FrameAwaiters.h"
#include "Engine/Async/Task.h"

namespace engine {

/// The wait of a task for a combinator was given up: the combinator's time ran out.
class TimeoutException : public std::runtime_error {
public:
    TimeoutException() : std::runtime_error("The operation has timed out.") {}
};

namespace detail {
struct AnyState {
    int winner = -1;
    std::exception_ptr error;
    std::coroutine_handle<> waiting;
};

/// Hands control straight to `target` (symmetric transfer) and stays suspended.
struct TransferTo {
    std::coroutine_handle<> target;
    bool await_ready() const noexcept { return !target; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<>) const noexcept { return target; }
    void await_resume() const noexcept {}
};

// `state` and `task` live in the combinator's frame, which destroys this watcher before them.
template <class T>
Task<> WatchForAny(Task<T>& task, AnyState& state, int index) {
    co_await task.WhenCompleted();
    if (state.winner >= 0) co_return;
    state.winner = index;
    state.error = task.GetError();
    // Suspend here and resume the combinator, so that it may destroy this frame.
    co_await TransferTo{std::exchange(state.waiting, {})};
}

struct AnyAwaiter {
    AnyState& state;
    bool await_ready() const noexcept { return state.winner >= 0; }
    void await_suspend(std::coroutine_handle<> h) noexcept { state.waiting = h; }
    int await_resume() const {
        if (state.error) std::rethrow_exception(state.error);
        return state.winner;
    }
};
} // namespace detail

/// Completes when the first of `tasks` completes, with its index (its error rethrown). The other
/// tasks are destroyed, stopping at their current wait, when the returned task goes.
template <class T>
Task<int> WhenAny(std::vector<Task<T>> tasks) {
    if (tasks.empty()) throw ArgumentException("tasks", "WhenAny needs at least one task.");
    detail::AnyState state;
    std::vector<Task<>> watchers;
    watchers.reserve(tasks.size());
    for (std::size_t i = 0; i < tasks.size() && state.winner < 0; ++i)
        watchers.push_back(detail::WatchForAny(tasks[i], state, static_cast<int>(i)));
    // Keep the awaiter out of the co_return expression: its temporaries must be gone before the
    // final suspension, when the caller may already destroy this frame.
    int winner = co_await detail::AnyAwaiter{state};
    co_return winner;
}

/// WhenAny over two tasks of any result types; the index of the first to complete.
template <class A, class B>
Task<int> WhenAny(Task<A> first, Task<B> second) {
    detail::AnyState state;
    auto w0 = detail::WatchForAny(first, state, 0);
    Task<> w1;
    if (state.winner < 0) w1 = detail::WatchForAny(second, state, 1);
    // Keep the awaiter out of the co_return expression: its temporaries must be gone before the
    // final suspension, when the caller may already destroy this frame.
    int winner = co_await detail::AnyAwaiter{state};
    co_return winner;
}

namespace detail {
inline Task<> DelayTask(int milliseconds, bool ignoreTimeScale) { co_await Delay(milliseconds, ignoreTimeScale); }
} // namespace detail

/// `task`'s result, or TimeoutException when `milliseconds` of scaled time (unscaled with
/// `ignoreTimeScale`) pass first; the task is then destroyed.
template <class T>
Task<T> Timeout(Task<T> task, int milliseconds, bool ignoreTimeScale = false) {
    auto delay = detail::DelayTask(milliseconds, ignoreTimeScale);
    detail::AnyState state;
    auto w0 = detail::WatchForAny(task, state, 0);
    Task<> w1;
    if (state.winner < 0) w1 = detail::WatchForAny(delay, state, 1);
    int winner = co_await detail::AnyAwaiter{state};
    if (winner == 1) throw TimeoutException();
    if constexpr (std::is_void_v<T>) co_return;
    else co_return task.GetResult();
}

} // namespace engine
