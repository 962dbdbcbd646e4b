/*
 * Keeps handlers under increasing ids and calls them from a copy, so a handler can change the list
 * while it is being raised.
 */
#include "Engine/Timeline/DirectorEvent.h"

#include <algorithm>

namespace engine {

std::uint64_t DirectorEvent::Add(Handler handler) {
    const std::uint64_t id = _nextId++;
    // An empty handler uses up an id but is not stored, since calling it would throw.
    if (handler) _handlers.emplace_back(id, std::move(handler));
    return id;
}

void DirectorEvent::Remove(std::uint64_t id) {
    std::erase_if(_handlers, [id](const auto& entry) { return entry.first == id; });
}

void DirectorEvent::Invoke(PlayableDirector& director) const {
    const auto handlers = _handlers;
    for (const auto& [id, handler] : handlers) handler(director);
}

} // namespace engine
