#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

/// Actions posted from any thread for the game thread's update phase. Shared (std::shared_ptr)
/// between its runtime and whoever posts late, so a post that arrives after the runtime is gone
/// finds the queue closed instead of freed memory.
class GameThreadQueue {
public:
    /// Queues `action`; false (and `action` is dropped) once the queue is closed. Any thread.
    bool Post(std::function<void()> action) {
        std::lock_guard lock(_mutex);
        if (_closed) return false;
        _actions.push_back(std::move(action));
        return true;
    }
    /// Takes every action queued so far, in posting order. Game thread.
    std::vector<std::function<void()>> Take() {
        std::lock_guard lock(_mutex);
        std::vector<std::function<void()>> taken;
        taken.swap(_actions);
        return taken;
    }
    /// Refuses every later post and drops what is queued (the runtime is going away).
    void Close() {
        std::vector<std::function<void()>> dropped;
        {
            std::lock_guard lock(_mutex);
            _closed = true;
            dropped.swap(_actions);
        }
    }

private:
    std::mutex _mutex;
    bool _closed = false;
    std::vector<std::function<void()>> _actions;
};

} // namespace engine
