/*
 * Turns one run of the playback controller into something to await or subscribe to. The stream
 * form wraps the task form, and the task form starts playback and then waits for the kill event.
 */
#include "Foundation/PlayableDirectorPlayerExtensions.h"

#include "Engine/Core/Handle.h"
#include "Engine/Reactive/FrameStreams.h"
#include "Foundation/PlayableDirectorPlayer.h"

namespace Vortane {
namespace {

engine::Task<> PlayWhileAlive(engine::Handle<PlayableDirectorPlayer> self, engine::CancellationToken token) {
    // The stream may be subscribed to long after it was made, so the controller is looked up again
    // here; if it is gone, the task ends at once without playing.
    if (PlayableDirectorPlayer* player = self.get()) co_await PlayableDirectorPlayerExtensions::PlayAsyncTask(*player, token);
}

} // namespace

engine::Observable<engine::Unit> PlayableDirectorPlayerExtensions::PlayAsync(PlayableDirectorPlayer& self) {
    engine::Handle<PlayableDirectorPlayer> handle(&self);
    return engine::FromTask(std::function<engine::Task<>(engine::CancellationToken)>(
        [handle](engine::CancellationToken token) { return PlayWhileAlive(handle, token); }));
}

engine::Task<> PlayableDirectorPlayerExtensions::PlayAsyncTask(PlayableDirectorPlayer& self,
                                                             engine::CancellationToken cancellationToken) {
    // The wait is set up before Play, so a kill raised while Play is still running is not missed.
    auto killed = engine::NextValueTask(self.OnKillAsObservable(), cancellationToken);
    self.Play();
    // Registered after the wait's own cancellation, so it runs first: the kill ends the wait.
    engine::Handle<PlayableDirectorPlayer> handle(&self);
    cancellationToken
        .Register([handle] {
            if (PlayableDirectorPlayer* player = handle.get()) player->Kill(false);
        })
        .Release();
    co_await killed;
}

} // namespace Vortane
