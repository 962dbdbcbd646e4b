#pragma once
#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "Engine/Errors/Exceptions.h"

namespace engine {

class Object;

/// Receives the errors of detached tasks (Forget). The default reporter writes them to the engine
/// log as errors; OperationCanceledException is a quiet end and never reported. Game thread.
struct TaskErrorReporter {
    using Handler = std::function<void(std::exception_ptr)>;
    /// Replaces the reporter (null restores the default); returns the previous one.
    static Handler SetHandler(Handler handler);
    /// Reports `error` through the current reporter.
    static void Report(std::exception_ptr error);
};

namespace detail {

/// State every task promise shares: the continuation and how the frame is owned.
struct PromiseBase {
    std::coroutine_handle<> continuation;
    /// Set when the task is detached: the frame destroys itself when it finishes.
    bool detached = false;
    /// Set while the frame runs on (or is queued for) a worker thread.
    std::atomic<bool> offGameThread{false};
    /// Set when the owner let go of the frame while it was off the game thread: the hop back
    /// destroys it instead of resuming it.
    std::atomic<bool> abandoned{false};
    /// Free hook that ties a detached frame to its owner component (0: none).
    std::uint64_t ownerHook = 0;
    std::function<void()> releaseOwner;
    /// What the frame's code lives on and the frame keeps until it is destroyed (Launch: the lambda
    /// with its captures). Set on the game thread; released with the frame, on whatever thread
    /// destroys it.
    std::shared_ptr<void> keepAlive;
    std::exception_ptr error;

    void ReleaseOwner() {
        if (releaseOwner) {
            auto release = std::move(releaseOwner);
            releaseOwner = nullptr;
            release();
        }
    }
};

template <class Promise>
struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> handle) noexcept {
        Promise& promise = handle.promise();
        if (promise.detached) {
            promise.ReleaseOwner();
            if (promise.error) {
                auto error = promise.error;
                handle.destroy();
                TaskErrorReporter::Report(error);
            } else {
                handle.destroy();
            }
            return std::noop_coroutine();
        }
        if (promise.continuation) return promise.continuation;
        return std::noop_coroutine();
    }
    void await_resume() const noexcept {}
};

/// Destroys a frame that its owner let go of; a frame off the game thread is marked instead
/// and destroyed by the hop back.
inline void ReleaseFrame(std::coroutine_handle<> handle, PromiseBase& promise) {
    if (promise.offGameThread.load()) {
        promise.detached = true;
        promise.abandoned.store(true);
        return;
    }
    promise.ReleaseOwner();
    handle.destroy();
}

template <class T>
struct PromiseResult : PromiseBase {
    std::optional<T> value;
    template <class U>
        requires std::is_convertible_v<U &&, T>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
};

template <>
struct PromiseResult<void> : PromiseBase {
    void return_void() noexcept {}
};

} // namespace detail

/// An eager coroutine task: calling a coroutine that returns Task runs it at once, up to its first
/// suspension, and returns the task. The task owns its coroutine frame: destroying a task that has
/// not finished destroys the frame (the wait it was suspended on is unregistered and nothing after
/// it runs). `co_await task` (once) gives its result or rethrows its error. Forget() detaches it.
template <class T = void>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::PromiseResult<T> {
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        detail::FinalAwaiter<promise_type> final_suspend() noexcept { return {}; }
        void unhandled_exception() noexcept { this->error = std::current_exception(); }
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
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Release(); }

    /// Whether the task has finished (with a result or an error); an empty task counts as done.
    bool IsCompleted() const noexcept { return !_handle || _handle.done(); }
    /// Whether the task ended with OperationCanceledException.
    bool IsCanceled() const {
        if (!_handle || !_handle.done() || !_handle.promise().error) return false;
        try {
            std::rethrow_exception(_handle.promise().error);
        } catch (const OperationCanceledException&) {
            return true;
        } catch (...) {
            return false;
        }
    }
    /// Whether the task ended with an error other than cancellation.
    bool IsFaulted() const { return _handle && _handle.done() && _handle.promise().error && !IsCanceled(); }

    /// Detaches the task: it runs on by itself, its frame goes when it finishes, and an error
    /// (other than cancellation) goes to TaskErrorReporter.
    void Forget() {
        if (!_handle) return;
        auto handle = std::exchange(_handle, {});
        if (handle.done()) {
            auto error = handle.promise().error;
            handle.destroy();
            if (error) TaskErrorReporter::Report(error);
            return;
        }
        handle.promise().detached = true;
    }
    /// Detaches the task and ties it to `owner`: if the owner is freed while the task is still
    /// suspended (on a wait that will never come), the task's frame is destroyed with it.
    void Forget(Object* owner);

    /// The result of a finished task (rethrows its error). Throws InvalidOperationException when
    /// the task has not finished.
    decltype(auto) GetResult() {
        if (!IsCompleted() || !_handle) throw InvalidOperationException("The task has not completed.");
        auto& promise = _handle.promise();
        if (promise.error) std::rethrow_exception(promise.error);
        if constexpr (!std::is_void_v<T>) return std::move(*promise.value);
    }
    /// The error the task ended with, or null.
    std::exception_ptr GetError() const noexcept { return _handle && _handle.done() ? _handle.promise().error : nullptr; }

    struct Awaiter {
        std::coroutine_handle<promise_type> handle;
        bool await_ready() const noexcept { return !handle || handle.done(); }
        void await_suspend(std::coroutine_handle<> awaiting) noexcept { handle.promise().continuation = awaiting; }
        decltype(auto) await_resume() {
            if (!handle) throw InvalidOperationException("Awaiting an empty task.");
            auto& promise = handle.promise();
            promise.continuation = {};
            if (promise.error) std::rethrow_exception(promise.error);
            if constexpr (!std::is_void_v<T>) return std::move(*promise.value);
        }
    };
    struct CompletionAwaiter {
        std::coroutine_handle<promise_type> handle;
        bool await_ready() const noexcept { return !handle || handle.done(); }
        void await_suspend(std::coroutine_handle<> awaiting) noexcept { handle.promise().continuation = awaiting; }
        void await_resume() const noexcept {
            if (handle) handle.promise().continuation = {};
        }
    };
    /// Awaits the task's end without taking its result or raising its error (read them afterwards
    /// with GetResult()).
    CompletionAwaiter WhenCompleted() noexcept { return CompletionAwaiter{_handle}; }
    Awaiter operator co_await() & noexcept { return Awaiter{_handle}; }
    Awaiter operator co_await() && noexcept { return Awaiter{_handle}; }

    /// The coroutine (for the task library's own combinators).
    std::coroutine_handle<promise_type> handle() const noexcept { return _handle; }

private:
    explicit Task(std::coroutine_handle<promise_type> handle) : _handle(handle) {}
    void Release() {
        if (!_handle) return;
        auto handle = std::exchange(_handle, {});
        detail::ReleaseFrame(handle, handle.promise());
    }
    std::coroutine_handle<promise_type> _handle;
};

/// Runs the coroutine lambda `f` and keeps `f` (with its captures) alive for as long as the
/// coroutine's frame lives, also when its task lets go of it while it is away on a worker. A lambda
/// coroutine called in place (`[&]() -> Task<> {...}()`) would read its captures from a destroyed
/// temporary after its first suspension: use Launch.
template <class F>
auto Launch(F f) -> decltype(f()) {
    auto lambda = std::make_shared<F>(std::move(f));
    auto task = (*lambda)();
    if (auto handle = task.handle()) handle.promise().keepAlive = std::move(lambda);
    return task;
}

/// A finished task with `value` (or without one).
Task<> CompletedTask();
template <class T>
Task<T> FromResult(T value) {
    co_return value;
}

} // namespace engine

#include "Engine/Async/TaskOwner.h"
