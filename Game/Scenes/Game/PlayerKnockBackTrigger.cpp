/*
 * Watches a trigger collider for living enemies, one contact at a time. Each pass of the loop
 * waits for the next report, tests its layer and then waits for the end of the frame, whether or
 * not the contact counted.
 */
#include "Game/Scenes/Game/PlayerKnockBackTrigger.h"

#include "Engine/Async/CompletionSource.h"
#include "Engine/Async/FrameAwaiters.h"
#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Physics/ObservableTriggerTrigger.h"
#include "Engine/Reactive/Disposable.h"
#include "Game/Layer.h"

namespace Vortane::Scenes::Game {

void PlayerKnockBackTrigger::VisitFields(engine::FieldVisitor& visitor) { engine::Field(visitor, "_trigger", _trigger); }

void PlayerKnockBackTrigger::Construct() { MainTask(GetCancellationTokenOnDestroy()).Forget(this); }

engine::Task<engine::Collider*> PlayerKnockBackTrigger::NextContactTask(engine::CancellationToken ct) {
    // Whichever report comes first, a contact that begins or one that goes on.
    engine::CompletionSource<engine::Collider*> next;
    auto& contacts = engine::ObservableTriggerTrigger::Of(_trigger->sceneObject());
    // Enter and stay reports can both arrive before the wait resumes; the first sets the result
    // and later tries change nothing.
    auto take = [next](engine::Collider* other) mutable { next.TrySetResult(other); };
    // Both subscriptions end with this scope, so no listener is left behind between two contacts.
    engine::ScopedDisposable enter(contacts.OnTriggerEnterAsObservable().Subscribe(take));
    engine::ScopedDisposable stay(contacts.OnTriggerStayAsObservable().Subscribe(take));
    // Ends the wait on destruction even if no contact ever comes.
    auto cancel = ct.Register([next]() mutable { next.TrySetCanceled(); });
    co_return co_await next;
}

engine::Task<> PlayerKnockBackTrigger::MainTask(engine::CancellationToken ct) {
    if (!_trigger) co_return;
    while (!ct.IsCancellationRequested()) {
        engine::Collider* contact = co_await NextContactTask(ct);
        if (contact && contact->sceneObject().layer() == Layer::LivingEnemy) {
            // Set before the flag rises and cleared after it falls, because subscribers are
            // notified by the change itself and may read target() right then.
            _target = engine::Handle<engine::Collider>(contact);
            _IsTriggeredFrame.SetValue(true);
            co_await engine::Yield(engine::FramePhase::EndOfFrame, ct);
            _IsTriggeredFrame.SetValue(false);
            _target.Reset();
        } else {
            // Without this wait the loop would take another contact in the same frame.
            co_await engine::Yield(engine::FramePhase::EndOfFrame, ct);
        }
    }
}

} // namespace Vortane::Scenes::Game
