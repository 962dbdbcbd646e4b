#pragma once
#include "Engine/Async/Task.h"
#include "Engine/Core/Cancellation.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Physics/Collision.h"
#include "Engine/Reactive/Observable.h"
#include "Engine/Reactive/Subject.h"

namespace engine {

/// The solid contacts of its object (its own colliders and, for a body's object, the body's) as
/// streams and awaitables. The pointers in a Collision are valid while it is delivered. The
/// streams complete when the component is destroyed. Game thread.
class ObservableCollisionTrigger final : public Behaviour {
    ENGINE_COMPONENT(ObservableCollisionTrigger)
public:
    /// The collision component of `object`, added when it has none.
    static ObservableCollisionTrigger& Of(SceneObject& object);

    /// Contacts that begin.
    Observable<Collision> OnCollisionEnterAsObservable() const { return _enter.AsObservable(); }
    /// Contacts that end.
    Observable<Collision> OnCollisionExitAsObservable() const { return _exit.AsObservable(); }
    /// The next contact that begins; cancelling `token`, or the component's destruction, ends the
    /// wait with OperationCanceledException.
    Task<Collision> OnCollisionEnterAsync(CancellationToken token = {}) const;

    void OnCollisionEnter(const Collision& collision) override { _enter.OnNext(collision); }
    void OnCollisionExit(const Collision& collision) override { _exit.OnNext(collision); }

protected:
    void OnDestroy() override;

private:
    Subject<Collision> _enter, _exit;
};

} // namespace engine
