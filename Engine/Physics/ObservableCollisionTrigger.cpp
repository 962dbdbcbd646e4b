/*
 * Relays an object's solid contacts into two subjects, from which the observables and the
 * awaitable are served.
 */
#include "Engine/Physics/ObservableCollisionTrigger.h"

#include "Engine/Physics/detail/NextContactAsync.h"

namespace engine {

// Looks before adding, so repeated calls for one object share one component and its streams.
ObservableCollisionTrigger& ObservableCollisionTrigger::Of(SceneObject& object) {
    if (auto* trigger = object.GetComponent<ObservableCollisionTrigger>()) return *trigger;
    return *object.AddComponent<ObservableCollisionTrigger>();
}

Task<Collision> ObservableCollisionTrigger::OnCollisionEnterAsync(CancellationToken token) const {
    return detail::NextContactAsync(OnCollisionEnterAsObservable(), std::move(token));
}

// Completing the subjects is what releases subscribers and pending waits.
void ObservableCollisionTrigger::OnDestroy() {
    _enter.OnCompleted();
    _exit.OnCompleted();
}

} // namespace engine
