#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class PlayableDirector;

/// One notification of a director (played, paused, stopped): handlers run in the order they were
/// added; a handler added or removed while it is raised takes effect from the next raise.
/// Game thread.
class DirectorEvent {
public:
    using Handler = std::function<void(PlayableDirector&)>;
    /// Adds `handler`; returns an id for Remove.
    std::uint64_t Add(Handler handler);
    /// Removes the handler `id`; unknown ids are ignored.
    void Remove(std::uint64_t id);
    /// Number of handlers.
    std::size_t count() const noexcept { return _handlers.size(); }
    /// Calls every handler with `director`. Called by the director.
    void Invoke(PlayableDirector& director) const;

private:
    std::vector<std::pair<std::uint64_t, Handler>> _handlers;
    std::uint64_t _nextId = 1;
};

} // namespace engine
