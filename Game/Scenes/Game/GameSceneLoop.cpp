/*
 * Sequences one play of a level through signals, with a second loop for the hit-stop effect. Run
 * goes from first input to start signal, then to the drop or the goal, and last to the matching
 * panel button, whose signal it answers with a retry or next-level request. HitStopLoopTask
 * listens for kills on its own, and both tasks share the component's destroy token.
 */
#include "Game/Scenes/Game/GameSceneLoop.h"

#include "Engine/Async/CompletionSource.h"
#include "Engine/Async/FrameAwaiters.h"
#include "Engine/Core/Input.h"
#include "Engine/Inject/Injector.h"
#include "Engine/Reactive/Disposable.h"
#include "Engine/UI/NextEventAsync.h"
#include "Foundation/PlayableDirectorPlayerExtensions.h"
#include "Game/EnterGoalSignal.h"
#include "Game/KillEnemySignal.h"
#include "Game/LoadNextLevelSignal.h"
#include "Game/PlayerDroppedDownSignal.h"
#include "Game/RetryLevelSignal.h"
#include "Game/StartLevelSignal.h"
#include "Game/UIGoToNextLevelSignal.h"
#include "Game/UIRetrySignal.h"

namespace Vortane::Scenes::Game {

void GameSceneLoop::InjectFields(engine::Injector& inject) {
    inject(_input);
    inject(_signalBus);
    inject(_player);
    inject(_hitStopper);
    inject(_comboCounter);
    inject(_settings);
}

void GameSceneLoop::Construct() {
    const auto ct = GetCancellationTokenOnDestroy();
    Run(ct).Forget(this);
    HitStopLoopTask(ct).Forget(this);
}

namespace {
/// Completes with true at the first goal and false at the first drop fired after the call.
engine::Task<bool> FirstOfDropOrGoal(engine::SignalBus& bus, engine::CancellationToken ct) {
    // An already cancelled token throws here, before anything is subscribed.
    ct.ThrowIfCancellationRequested();
    engine::CompletionSource<bool> end;
    // The callbacks hold copies of one completion source, and TrySetResult lets the first signal
    // win: a goal after a drop changes nothing. The scoped subscriptions end when the wait does.
    engine::ScopedDisposable drop(
        bus.Subscribe<PlayerDroppedDownSignal>([end](const PlayerDroppedDownSignal&) mutable { end.TrySetResult(false); }));
    engine::ScopedDisposable goal(
        bus.Subscribe<EnterGoalSignal>([end](const EnterGoalSignal&) mutable { end.TrySetResult(true); }));
    // Kept in a local so that the cancellation callback stays registered for the whole wait.
    auto registration = ct.Register([end]() mutable { end.TrySetCanceled(); });
    co_return co_await end;
}
} // namespace

engine::Task<> GameSceneLoop::Run(engine::CancellationToken ct) {
    co_await engine::WaitUntil(
        [this] {
            // Releasing the button is enough, so a tap without any drag also starts the level.
            if (engine::Input::GetMouseButtonUp(0)) return true;
            auto* input = _input.get();
            return input && input->GetAxis() != engine::Vector2::zero();
        },
        ct);
    _signalBus->Fire(StartLevelSignal{});
    // Listening begins once the start signal has been fired, so a drop or goal raised by its
    // handlers during Fire is not counted.
    const bool goal = co_await FirstOfDropOrGoal(*_signalBus, ct);
    if (!goal) {
        co_await _signalBus->NextSignalTask<UIRetrySignal>(ct);
        _signalBus->Fire(RetryLevelSignal{});
        // A failed level ends the task here, without the goal sequence or the next-level wait.
        co_return;
    }
    // Not awaited, so the wait for the next-level button begins at once and a press during the
    // sequence is not missed.
    if (auto* player = _player.get()) player->PlayGoalSequence(ct).Forget(this);
    co_await _signalBus->NextSignalTask<UIGoToNextLevelSignal>(ct);
    _signalBus->Fire(LoadNextLevelSignal{});
}

engine::Task<> GameSceneLoop::HitStopLoopTask(engine::CancellationToken ct) {
    const auto kills = _signalBus->GetStream<KillEnemySignal>();
    // Looked up once. Without a hit stopper the handle is empty, and the loop goes on taking kills
    // but plays nothing.
    const engine::Handle<PlayableDirectorPlayer> director = _hitStopper ? _hitStopper->playableDirector : nullptr;
    while (!ct.IsCancellationRequested()) {
        co_await engine::NextEventAsync(kills, ct);
        auto* player = _player.get();
        auto* counter = _comboCounter.get();
        if (!player || !counter || !player->isAttacking()) continue;
        // With a start count of 3, a kill seen at count 2 is skipped and one seen at count 3 plays
        // the effect.
        if (counter->count() < _settings->startComboCount()) continue;
        // Awaiting the end before taking another kill means that two effects from this loop never
        // overlap.
        if (auto* effect = director.get()) co_await PlayableDirectorPlayerExtensions::PlayAsyncTask(*effect, ct);
    }
}

} // namespace Vortane::Scenes::Game
