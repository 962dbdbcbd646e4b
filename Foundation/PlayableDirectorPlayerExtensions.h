#pragma once
#include "Engine/Async/Task.h"
#include "Engine/Core/Cancellation.h"
#include "Engine/Reactive/Observable.h"

namespace Vortane {

class PlayableDirectorPlayer;

/// Awaitable plays of the timeline playback controller. Game thread.
struct PlayableDirectorPlayerExtensions {
    /// A cold stream: each subscription runs PlayAsyncTask(self, token) with a token cancelled
    /// when the subscription is disposed, emits one value when the task ends and completes.
    static engine::Observable<engine::Unit> PlayAsync(PlayableDirectorPlayer& self);
    /// Plays `self` and ends at its first kill event after the call (a natural end, Complete and
    /// Kill all raise one). `cancellationToken` kills the controller without completion, which
    /// ends the task normally; a token already cancelled at the call still starts and kills the
    /// controller, and the task ends as cancelled. The kill stays registered on the token: a later
    /// cancellation kills whatever the controller plays then (nothing once it is destroyed).
    static engine::Task<> PlayAsyncTask(PlayableDirectorPlayer& self, engine::CancellationToken cancellationToken);
};

} // namespace Vortane
