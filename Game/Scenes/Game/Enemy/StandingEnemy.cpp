/*
 * Runs a stationary enemy from its idle animation to its kill signal. Construct starts MainTask,
 * which waits for the level to start, sets the attack reactor going and then waits for the same
 * trigger itself.
 */
#include "Game/Scenes/Game/Enemy/StandingEnemy.h"

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Inject/Injector.h"
#include "Engine/Reactive/FrameStreams.h"
#include "Game/KillEnemySignal.h"
#include "Game/Scenes/Game/Enemy/AttackReactor.h"
#include "Game/StartLevelSignal.h"

namespace Vortane::Scenes::Game {

void StandingEnemy::VisitFields(engine::FieldVisitor& visitor) {
    engine::Field(visitor, "_idle", _idle);
    engine::Field(visitor, "_attackReactor", _attackReactor);
    engine::Field(visitor, "_hitParticle", _hitParticle);
}

void StandingEnemy::InjectFields(engine::Injector& inject) {
    inject(_signalBus);
    inject(_animationPlayer);
}

void StandingEnemy::Construct() {
    if (_idle.clip() && _animationPlayer) _animationPlayer->Play(_idle);
    MainTask(GetCancellationTokenOnDestroy()).Forget(this);
}

engine::Task<> StandingEnemy::MainTask(engine::CancellationToken ct) {
    // The reactor is started only after this wait, so a blade touching the enemy before the level
    // starts sets off no reaction.
    co_await engine::NextValueTask(_signalBus->GetStream<StartLevelSignal>(), ct);
    // Not awaited, so the kill signal and particles need not wait for the reaction to finish.
    _attackReactor->ReactLoopTask(ct).Forget(_attackReactor.get());
    co_await engine::NextValueTask(_attackReactor->TriggerAsObservable(), ct);
    _signalBus->Fire(KillEnemySignal{});
    if (_hitParticle) _hitParticle->Play();
}

} // namespace Vortane::Scenes::Game
