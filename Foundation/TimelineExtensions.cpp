/*
 * Turns a director's played, paused and stopped notifications into streams that emit the director.
 * The three public methods differ only in the accessor they hand to FromNotification, which adds
 * one handler per subscription and removes it by its id on disposal.
 */
#include "Foundation/TimelineExtensions.h"

#include "Engine/Core/Handle.h"
#include "Engine/Timeline/PlayableDirector.h"

namespace Vortane {
namespace {

using engine::DirectorEvent;
using engine::PlayableDirector;

engine::Observable<PlayableDirector*> FromNotification(PlayableDirector& self, DirectorEvent& (PlayableDirector::*event)()) {
    // Both lambdas capture a handle instead of the reference, since a stream may be subscribed to
    // or disposed after the director has gone.
    engine::Handle<PlayableDirector> director(&self);
    return engine::Observable<PlayableDirector*>([director, event](engine::detail::SinkPtr<PlayableDirector*> sink) {
        PlayableDirector* d = director.get();
        // Subscribing that late gives an empty disposable and a silent stream.
        if (!d) return engine::Disposable();
        // The handler owns the subscriber's end, as a subject does; removing it ends both.
        const auto id = (d->*event)().Add([sink](PlayableDirector& raised) { sink->Next(&raised); });
        return engine::Disposable([director, event, id] {
            if (PlayableDirector* alive = director.get()) (alive->*event)().Remove(id);
        });
    });
}

} // namespace

engine::Observable<PlayableDirector*> TimelineExtensions::PlayedAsObservable(PlayableDirector& self) {
    return FromNotification(self, &PlayableDirector::played);
}
engine::Observable<PlayableDirector*> TimelineExtensions::PausedAsObservable(PlayableDirector& self) {
    return FromNotification(self, &PlayableDirector::paused);
}
engine::Observable<PlayableDirector*> TimelineExtensions::StoppedAsObservable(PlayableDirector& self) {
    return FromNotification(self, &PlayableDirector::stopped);
}

} // namespace Vortane
