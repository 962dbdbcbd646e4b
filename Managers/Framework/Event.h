#pragma once
#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "Managers/Framework/EventHandler.h"

namespace Torvask {

/// A multicast event: an immutable list of handlers in subscription order, replaced as a whole on
/// every change, so subscribing, unsubscribing and raising are safe from any thread and handlers
/// never run under a lock. A raise reads the list once; changes made meanwhile apply from the
/// next raise.
template <class... Args>
class Event {
public:
    using Handler = EventHandler<Args...>;

    Event() : _handlers(std::make_shared<const List>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Appends `handler` and returns it (keep the copy to unsubscribe). Any thread.
    Handler Subscribe(Handler handler) {
        std::lock_guard lock(_swap);
        auto next = std::make_shared<List>(*_handlers);
        next->push_back(handler);
        _handlers = std::move(next);
        return handler;
    }
    /// Removes the last occurrence of `handler`; a handler that is not subscribed changes nothing.
    /// Any thread.
    void Unsubscribe(const Handler& handler) {
        std::lock_guard lock(_swap);
        const List& current = *_handlers;
        auto last = std::find(current.rbegin(), current.rend(), handler);
        if (last == current.rend()) return;
        auto next = std::make_shared<List>(current);
        next->erase(next->begin() + (std::distance(current.begin(), last.base()) - 1));
        _handlers = std::move(next);
    }
    /// Calls every handler subscribed at the moment of the call, in order, on the caller's thread.
    /// An error raised by a handler ends the raise and reaches the caller.
    void Invoke(Args... args) const {
        const auto handlers = Snapshot(); // held for the whole raise
        for (const auto& handler : *handlers) handler(args...);
    }
    /// Whether any handler is subscribed.
    bool HasHandlers() const { return !Snapshot()->empty(); }

    /// The handlers subscribed now, in order. Later changes replace the event's list and never
    /// touch this one. Any thread.
    std::shared_ptr<const std::vector<Handler>> Snapshot() const {
        std::lock_guard lock(_swap);
        return _handlers;
    }

private:
    using List = std::vector<Handler>;

    // Guards only the pointer to the current list: taken to copy or replace it, never while a
    // handler runs. (The standard library's atomic<shared_ptr> is not lock-free here either: it
    // locks a bit of the pointer, and its load releases that bit with relaxed order, which
    // ThreadSanitizer rightly reports.)
    mutable std::mutex _swap;
    std::shared_ptr<const List> _handlers;
};

} // namespace Torvask
