#pragma once
#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

/// A multicast callback without arguments: handlers run in the order they were added. Invoking
/// reads the list once, so a handler added or removed during an invocation takes effect from the
/// next one. Game thread.
class AnimationCallback {
public:
    using Handler = std::function<void()>;

    /// Appends `handler` (null is ignored); the handlers already there keep running first.
    void Add(Handler handler);
    /// Appends `handler`.
    AnimationCallback& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    /// Replaces every handler with `handler` (null leaves none).
    void Set(Handler handler);
    /// Removes every handler.
    void Clear() { _handlers.clear(); }
    /// Number of handlers.
    std::size_t count() const noexcept { return _handlers.size(); }
    /// Whether any handler is set.
    explicit operator bool() const noexcept { return !_handlers.empty(); }
    /// Calls every handler, in order. A handler's exception reaches the caller after the
    /// remaining handlers have run.
    void Invoke() const;

private:
    std::vector<Handler> _handlers;
};

} // namespace engine
