#pragma once
#include <algorithm>
#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <vector>

#include "Engine/Async/Task.h"
#include "Engine/Errors/Exceptions.h"

namespace engine {

/// A result set once from outside (a callback) and awaited by any number of coroutines.
/// Setting it resumes the waiting coroutines at once, on the setter's thread, in the order they
/// began waiting: set it on the game thread. Copies share one state.
template <class T = void>
class CompletionSource {
    using Stored = std::conditional_t<std::is_void_v<T>, char, T>;
    struct State {
        std::mutex mutex;
        bool done = false;
        std::optional<Stored> value;
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> waiting;
    };

public:
    CompletionSource() : _state(std::make_shared<State>()) {}

    /// Completes with `value`; false when already completed.
    template <class... U>
    bool TrySetResult(U&&... value) {
        {
            std::lock_guard lock(_state->mutex);
            if (_state->done) return false;
            _state->done = true;
            if constexpr (std::is_void_v<T>) _state->value.emplace('\0');
            else _state->value.emplace(std::forward<U>(value)...);
        }
        ResumeAll();
        return true;
    }
    /// Completes with OperationCanceledException; false when already completed.
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceledException())); }
    /// Completes with `error`; false when already completed.
    bool TrySetException(std::exception_ptr error) {
        {
            std::lock_guard lock(_state->mutex);
            if (_state->done) return false;
            _state->done = true;
            _state->error = std::move(error);
        }
        ResumeAll();
        return true;
    }
    /// Whether it has completed.
    bool IsCompleted() const {
        std::lock_guard lock(_state->mutex);
        return _state->done;
    }

    struct Awaiter {
        std::shared_ptr<State> state;
        std::coroutine_handle<> handle;
        Awaiter(std::shared_ptr<State> s) : state(std::move(s)) {}
        Awaiter(Awaiter&& o) noexcept : state(std::move(o.state)), handle(std::exchange(o.handle, {})) {}
        ~Awaiter() {
            if (state && handle) { // the waiting coroutine is being destroyed
                std::lock_guard lock(state->mutex);
                std::erase(state->waiting, handle);
            }
        }
        bool await_ready() const {
            std::lock_guard lock(state->mutex);
            return state->done;
        }
        bool await_suspend(std::coroutine_handle<> h) {
            std::lock_guard lock(state->mutex);
            if (state->done) return false;
            handle = h;
            state->waiting.push_back(h);
            return true;
        }
        decltype(auto) await_resume() {
            handle = {};
            if (state->error) std::rethrow_exception(state->error);
            if constexpr (!std::is_void_v<T>) return *state->value;
        }
    };
    /// Awaits the result (or rethrows the error).
    Awaiter operator co_await() const { return Awaiter(_state); }
    /// A task that completes with the source.
    Task<T> AsTask() const {
        if constexpr (std::is_void_v<T>) co_await *this;
        else co_return co_await *this;
    }

private:
    void ResumeAll() {
        // One at a time: a resumed coroutine may destroy another waiter, which then leaves the list.
        for (;;) {
            std::coroutine_handle<> h;
            {
                std::lock_guard lock(_state->mutex);
                if (_state->waiting.empty()) return;
                h = _state->waiting.front();
                _state->waiting.erase(_state->waiting.begin());
            }
            h.resume();
        }
    }
    std::shared_ptr<State> _state;
};

} // namespace engine
