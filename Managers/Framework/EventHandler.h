#pragma once
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>

#include "Engine/Errors/Exceptions.h"

namespace Torvask {

/// A handler of an Event: a callable with an identity. Copies of one handler are equal, so a copy
/// kept by the subscriber unsubscribes it; handlers made separately are never equal, even from the
/// same function. Immutable; safe to copy between threads.
template <class... Args>
class EventHandler {
public:
    /// A new handler calling `function`; throws ArgumentNullException("handler") for an empty one.
    template <class F>
        requires std::invocable<F&, Args...> && (!std::same_as<std::remove_cvref_t<F>, EventHandler>)
    EventHandler(F&& function)
        : _function(std::make_shared<const std::function<void(Args...)>>(std::forward<F>(function))) {
        if (!*_function) throw engine::ArgumentNullException("handler");
    }

    /// Calls the handler on the caller's thread.
    void operator()(Args... args) const { (*_function)(args...); }
    /// Whether both are copies of one handler.
    bool operator==(const EventHandler& other) const noexcept { return _function == other._function; }

private:
    std::shared_ptr<const std::function<void(Args...)>> _function;
};

} // namespace Torvask
