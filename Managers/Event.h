#pragma once
#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "Managers/EventHandler.h"

namespace Torvask {

/// A multicast event: an immutable list of handlers in subscription order, replaced as a whole
/// by compare-and-swap, so subscribing, unsubscribing and raising are safe from any thread
/// without a lock. A raise reads the list once; changes made meanwhile apply from the next raise.
template <class... Args>
class Event {
public:
    using Handler = EventHandler<Args...>;

    Event() : _handlers(std::make_shared<const List>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Appends `handler` and returns it (keep the copy to unsubscribe). Any thread.
    Handler Subscribe(Handler handler) {
        Replace([&](const List& current) {
            auto next = std::make_shared<List>(current);
            next->push_back(handler);
            return next;
        });
        return handler;
    }
    /// Removes the last occurrence of `handler`; a handler that is not subscribed changes nothing.
    /// Any thread.
    void Unsubscribe(const Handler& handler) {
        Replace([&](const List& current) -> std::shared_ptr<const List> {
            auto last = std::find(current.rbegin(), current.rend(), handler);
            if (last == current.rend()) return nullptr;
            auto next = std::make_shared<List>(current);
            next->erase(next->begin() + (std::distance(current.begin(), last.base()) - 1));
            return next;
        });
    }
    /// Calls every handler subscribed at the moment of the call, in order, on the caller's thread.
    /// An error raised by a handler ends the raise and reaches the caller.
    void Invoke(Args... args) const {
        const auto handlers = _handlers.load(std::memory_order_acquire);
        for (const auto& handler : *handlers) handler(args...);
    }
    /// Whether any handler is subscribed.
    bool HasHandlers() const { return !_handlers.load(std::memory_order_acquire)->empty(); }

private:
    using List = std::vector<Handler>;

    /// Installs make(current) until no other thread changed the list in between; a null result
    /// leaves the list as it is.
    template <class Make>
    void Replace(Make&& make) {
        auto current = _handlers.load(std::memory_order_acquire);
        for (;;) {
            std::shared_ptr<const List> next = make(*current);
            if (!next) return;
            if (_handlers.compare_exchange_weak(current, next, std::memory_order_acq_rel, std::memory_order_acquire))
                return;
        }
    }

    std::atomic<std::shared_ptr<const List>> _handlers;
};

} // namespace Torvask
