/*
 * Detects the first qualifying blade contact on the enemy body and publishes it through a subject
 * that replays it to late subscribers. Construct needs the controller injected first, because it
 * hooks that controller's collider.
 */
#include "Game/Scenes/Game/Enemy/AttackReactor.h"

#include "Engine/Async/FrameAwaiters.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Inject/Injector.h"
#include "Engine/Physics/ObservableTriggerTrigger.h"
#include "Game/Layer.h"
#include "Game/Scenes/Game/Enemy/EnemyController.h"

namespace Vortane::Scenes::Game {

void AttackReactor::InjectFields(engine::Injector& inject) { inject(_controller); }

engine::Observable<engine::Handle<engine::Collider>> AttackReactor::TriggerAsObservable() {
    return trigger.AsObservable();
}

bool AttackReactor::IsQualifyingHit(const engine::Collider* other) const {
    return other && other->sceneObject().layer() == Layer::HitTrigger && isActiveAndEnabled();
}

void AttackReactor::Construct() {
    // Without a collider the trigger never completes, so whoever awaits it waits until their own
    // token is cancelled.
    if (!_controller || !_controller->collider()) return;
    engine::ObservableTriggerTrigger::Of(_controller->collider()->sceneObject())
        .OnTriggerEnterAsObservable()
        .Subscribe([this](engine::Collider* other) {
            if (trigger.IsCompleted() || !IsQualifyingHit(other)) return;
            trigger.OnNext(engine::Handle<engine::Collider>(other));
            // An AsyncSubject holds back its value until completion, so this call is what delivers
            // the hit; it also makes the check above drop later contacts.
            trigger.OnCompleted();
        })
        .AddTo(this);
}

float AttackReactor::GetRandomRange(float min, float max) {
    if (!_random) _random.emplace(GetInstanceID());
    const float u = static_cast<float>(_random->NextDouble());
    // With min 2 and max 6, a draw of 0.25 gives 4 * 0.25 + 2 = 3.
    return (max - min) * u + min;
}

void AttackReactor::WatchOutOfView(engine::Handle<engine::Renderer> renderer, std::function<void()> action) {
    engine::Launch([renderer, action = std::move(action), ct = GetCancellationTokenOnDestroy()]() -> engine::Task<> {
        for (;;) {
            co_await engine::Yield(engine::FramePhase::Update, ct);
            if (!renderer) co_return;
            if (!renderer->isVisible()) {
                action();
                co_return;
            }
        }
    }).Forget(this);
}

} // namespace Vortane::Scenes::Game
