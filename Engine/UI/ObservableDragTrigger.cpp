/*
 * Reuses an object's existing trigger, so repeated callers share the same subjects, and completes
 * the three streams when the trigger is destroyed.
 */
#include "Engine/UI/ObservableDragTrigger.h"

namespace engine {

ObservableDragTrigger& ObservableDragTrigger::Of(SceneObject& object) {
    if (auto* trigger = object.GetComponent<ObservableDragTrigger>()) return *trigger;
    return *object.AddComponent<ObservableDragTrigger>();
}

void ObservableDragTrigger::OnDestroy() {
    _beginDrag.OnCompleted();
    _drag.OnCompleted();
    _endDrag.OnCompleted();
}

} // namespace engine
