#pragma once
#include "Engine/Reactive/Observable.h"

namespace engine {
class PlayableDirector;
}

namespace Vortane {

/// Streams of a timeline director's notifications. Each subscription adds its own handler to
/// the notification and disposing it removes the handler; every notification emits the
/// director; the streams never complete or fail by themselves. Game thread.
struct TimelineExtensions {
    static engine::Observable<engine::PlayableDirector*> PlayedAsObservable(engine::PlayableDirector& self);
    static engine::Observable<engine::PlayableDirector*> PausedAsObservable(engine::PlayableDirector& self);
    static engine::Observable<engine::PlayableDirector*> StoppedAsObservable(engine::PlayableDirector& self);
};

} // namespace Vortane
