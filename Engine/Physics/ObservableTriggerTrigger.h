#pragma once
#include "Engine/Async/Task.h"
#include "Engine/Core/Cancellation.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Reactive/Observable.h"
#include "Engine/Reactive/Subject.h"

namespace engine {

/// The trigger contacts of its object (its own colliders and, for a body's object, the body's)
/// as streams and awaitables. Each value is the other collider, valid while it is delivered; keep
/// a Handle to hold on to it. The streams complete when the component is destroyed. Game thread.
class ObservableTriggerTrigger final : public Behaviour {
    ENGINE_COMPONENT(ObservableTriggerTrigger)
public:
    /// The trigger component of `object`, added when it has none.
    static ObservableTriggerTrigger& Of(SceneObject& object);

    /// Contacts that begin, after the physics step that found them.
    Observable<Collider*> OnTriggerEnterAsObservable() const { return _enter.AsObservable(); }
    /// Contacts that go on, once per physics step while they last.
    Observable<Collider*> OnTriggerStayAsObservable() const { return _stay.AsObservable(); }
    /// Contacts that end.
    Observable<Collider*> OnTriggerExitAsObservable() const { return _exit.AsObservable(); }
    /// The next contact that begins. Cancelling `token`, or the component's destruction, ends the
    /// wait with OperationCanceledException (a quiet end for loops).
    Task<Collider*> OnTriggerEnterAsync(CancellationToken token = {}) const;
    /// The next report of a contact that goes on; same cancellation.
    Task<Collider*> OnTriggerStayAsync(CancellationToken token = {}) const;
    /// The next contact that ends; same cancellation.
    Task<Collider*> OnTriggerExitAsync(CancellationToken token = {}) const;

    void OnTriggerEnter(Collider& other) override { _enter.OnNext(&other); }
    void OnTriggerStay(Collider& other) override { _stay.OnNext(&other); }
    void OnTriggerExit(Collider& other) override { _exit.OnNext(&other); }

protected:
    void OnDestroy() override;

private:
    Subject<Collider*> _enter, _stay, _exit;
};

} // namespace engine
