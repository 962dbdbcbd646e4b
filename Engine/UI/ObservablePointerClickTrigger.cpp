/*
 * Gives an object's click trigger, reusing an existing one, and lets callers await a single click.
 */
#include "Engine/UI/ObservablePointerClickTrigger.h"

#include "Engine/UI/NextEventAsync.h"

namespace engine {

ObservablePointerClickTrigger& ObservablePointerClickTrigger::Of(SceneObject& object) {
    if (auto* trigger = object.GetComponent<ObservablePointerClickTrigger>()) return *trigger;
    return *object.AddComponent<ObservablePointerClickTrigger>();
}

Task<PointerEventData> ObservablePointerClickTrigger::OnPointerClickAsync(CancellationToken token) const {
    // Each call goes through its own subscription, so one click can complete several waits.
    return NextEventAsync(OnPointerClickAsObservable(), std::move(token));
}

} // namespace engine
