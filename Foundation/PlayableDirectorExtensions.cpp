/*
 * Turns one play of a director into an awaitable task. The wait has two stages, because waiting
 * only for "not playing" could finish at once if the director has not yet begun.
 */
#include "Foundation/PlayableDirectorExtensions.h"

#include "Engine/Async/FrameAwaiters.h"
#include "Engine/Core/Handle.h"
#include "Engine/Timeline/PlayableDirector.h"

namespace Vortane {

engine::Task<> PlayableDirectorExtensions::PlayAsync(engine::PlayableDirector& self, engine::CancellationToken ct) {
    // The handle, not the reference, is used across the waits, since the director may be destroyed
    // meanwhile.
    engine::Handle<engine::PlayableDirector> director(&self);
    self.Play();
    auto playing = [director] {
        const engine::PlayableDirector* d = director.get();
        return d && d->state() == engine::PlayState::Playing;
    };
    co_await engine::WaitUntil(playing, ct);
    co_await engine::WaitWhile(playing, ct);
}

} // namespace Vortane
