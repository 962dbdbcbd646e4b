/*
 * Runs an enemy's life as one coroutine: it walks in place, waits for the start signal, launches
 * movement and reaction side by side, then waits for the reactor's hit to report the kill. The
 * launched tasks share this component's token, so destroying the enemy cancels them too. Injection
 * must come before Construct, since the signal bus and animation player are used without null
 * checks.
 */
#include "Game/Scenes/Game/Enemy/Enemy.h"

#include <algorithm>
#include <limits>

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/Random.h"
#include "Engine/Inject/Injector.h"
#include "Engine/Reactive/FrameStreams.h"
#include "Game/KillEnemySignal.h"
#include "Game/Scenes/Game/Enemy/AttackReactor.h"
#include "Game/Scenes/Game/Enemy/EnemyController.h"
#include "Game/StartLevelSignal.h"

namespace Vortane::Scenes::Game {

namespace {
float ClampSetting(float value) {
    if (!(value > 0.0f)) return 0.0f; // NaN and negatives
    // Infinity passes the test above and is capped here.
    return std::min(value, std::numeric_limits<float>::max());
}
} // namespace

void Enemy::Settings::SetMoveSpeed(float value) { _moveSpeed = ClampSetting(value); }
void Enemy::Settings::SetRotateDamping(float value) { _rotateDamping = ClampSetting(value); }

void Enemy::Settings::VisitFields(engine::FieldVisitor& visitor) {
    engine::Field(visitor, "_moveSpeed", _moveSpeed);
    engine::Field(visitor, "_rotateDamping", _rotateDamping);
}

void Enemy::VisitFields(engine::FieldVisitor& visitor) {
    engine::Field(visitor, "_walk", _walk);
    engine::Field(visitor, "_attackReactor", _attackReactor);
    engine::Field(visitor, "_hitParticle", _hitParticle);
}

void Enemy::InjectFields(engine::Injector& inject) {
    inject(_signalBus);
    inject(_controller);
    inject(_animationPlayer);
}

void Enemy::Construct() { StateMachineTask(GetCancellationTokenOnDestroy()).Forget(this); }

engine::Task<> Enemy::StateMachineTask(engine::CancellationToken ct) {
    // A random start offset keeps enemies out of step: a draw of 0.5 starts a 1.2 s clip at 0.6 s.
    if (auto* state = _animationPlayer->Play(_walk)) state->SetTime(state->length() * engine::Random::value());

    co_await engine::NextValueTask(_signalBus->GetStream<StartLevelSignal>(), ct);

    _controller->MoveLoopTask(ct).Forget(_controller.get());
    _attackReactor->ReactLoopTask(ct).Forget(_attackReactor.get());

    // The reactor's stream replays its hit, so one that landed before this await still counts.
    co_await engine::NextValueTask(_attackReactor->TriggerAsObservable(), ct);

    _signalBus->Fire(KillEnemySignal{});
    if (_hitParticle) _hitParticle->Play();
}

} // namespace Vortane::Scenes::Game
