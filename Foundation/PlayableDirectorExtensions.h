#pragma once
#include "Engine/Async/Task.h"
#include "Engine/Core/Cancellation.h"

namespace engine {
class PlayableDirector;
}

namespace Vortane {

/// An awaitable play of a bare timeline director. Game thread.
struct PlayableDirectorExtensions {
    /// Plays `self` at once, then waits, testing once per frame at the update phase, until it is
    /// seen playing and then until it is seen not playing (a destroyed director counts as not
    /// playing). Does not stop or change the director. Cancelling `ct` ends the current wait
    /// with OperationCanceledException; the director plays on.
    static engine::Task<> PlayAsync(engine::PlayableDirector& self, engine::CancellationToken ct);
};

} // namespace Vortane
