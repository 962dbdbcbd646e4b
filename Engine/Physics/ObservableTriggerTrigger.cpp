/*
 * Relays an object's trigger contacts into three subjects, one each for enter, stay and exit. The
 * awaitables wait on the same streams that subscribers see, so both depend on the callbacks
 * feeding the subjects.
 */
#include "Engine/Physics/ObservableTriggerTrigger.h"

#include "Engine/Physics/detail/NextContactAsync.h"

namespace engine {

// An existing component is reused, so callers for the same object listen to the same subjects.
ObservableTriggerTrigger& ObservableTriggerTrigger::Of(SceneObject& object) {
    if (auto* trigger = object.GetComponent<ObservableTriggerTrigger>()) return *trigger;
    return *object.AddComponent<ObservableTriggerTrigger>();
}

Task<Collider*> ObservableTriggerTrigger::OnTriggerEnterAsync(CancellationToken token) const {
    return detail::NextContactAsync(OnTriggerEnterAsObservable(), std::move(token));
}

Task<Collider*> ObservableTriggerTrigger::OnTriggerStayAsync(CancellationToken token) const {
    return detail::NextContactAsync(OnTriggerStayAsObservable(), std::move(token));
}

Task<Collider*> ObservableTriggerTrigger::OnTriggerExitAsync(CancellationToken token) const {
    return detail::NextContactAsync(OnTriggerExitAsObservable(), std::move(token));
}

// All three must complete, since a wait may be pending on any of them.
void ObservableTriggerTrigger::OnDestroy() {
    _enter.OnCompleted();
    _stay.OnCompleted();
    _exit.OnCompleted();
}

} // namespace engine
