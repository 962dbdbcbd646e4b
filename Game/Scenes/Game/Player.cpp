/*
 * Runs the character as one long coroutine fed by boolean flags. Streams from the controller, the
 * attacker, the keyboard, the stage check and the signal bus set the flags; the coroutine sleeps
 * until an input flag is true, then makes passes over the possible actions until no input is left.
 * Input flags last until the end of their frame, while the drop and goal flags persist and decide
 * how the loop ends. The flags must be built before the loop reads them.
 */
#include "Game/Scenes/Game/Player.h"

#include <vector>

#include "Engine/Async/CompletionSource.h"
#include "Engine/Async/FrameAwaiters.h"
#include "Engine/Async/WhenAny.h"
#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Transform.h"
#include "Engine/Inject/DiContainer.h"
#include "Engine/Inject/Injector.h"
#include "Engine/Reactive/FrameStreams.h"
#include "Engine/Tween/Tween.h"
#include "Engine/Tween/Tweens.h"
#include "Game/EnterGoalSignal.h"
#include "Game/PlayerDroppedDownSignal.h"
#include "Game/Scenes/Game/PlayerCharacter.h"
#include "Game/Scenes/Game/PlayerKnockBackTrigger.h"
#include "Game/Scenes/Game/PlayerTimeline.h"

namespace Vortane::Scenes::Game {

// Each part reads its own nested record, "controller" for running and "attack" for attacks.
Player::Settings Player::Settings::FromJson(const AuthoredJson& fields) {
    return Settings(PlayerController::Settings::FromJson(fields.Record("controller")),
                    PlayerAttacker::Settings::FromJson(fields.Record("attack")));
}

/// The loop's six flags, made when the loop starts and gone with the component.
struct Player::Flags {
    // The move, attack and whirlslash flags are pulses: set by an input and cleared at the end of
    // the same frame.
    engine::ReactiveProperty<bool> IsTriggeredMove{false};
    // Follows the stage check in both directions, so it is no pulse.
    engine::ReactiveProperty<bool> IsDroppedDown{false};
    engine::ReactiveProperty<bool> IsTriggeredAttack{false};
    engine::ReactiveProperty<bool> IsTriggeredWhirlslash{false};
    // Latched: once true, nothing sets it back.
    engine::ReactiveProperty<bool> IsTriggeredEnterGoal{false};
    engine::ReadOnlyReactiveProperty<bool> IsTriggeredKnockBack;
    /// The move and tap sources, also ended when the loop's token fires.
    engine::CompositeDisposable inputs;
    engine::CompositeDisposable others;
    // Members are destroyed in reverse order, so this registration goes first, then the
    // subscriptions, and last the flags they write to.
    engine::CancellationRegistration onCancel;
};

// Defined here, where Flags is complete, because the unique_ptr member needs the full type to
// delete it.
Player::Player() = default;
Player::~Player() = default;

void Player::VisitFields(engine::FieldVisitor& visitor) { engine::Field(visitor, "_attacker", _attacker); }

void Player::InjectFields(engine::Injector& inject) {
    inject(_character);
    inject(_timeline);
    inject(_signalBus);
}

void Player::Construct() { StateMachineTask(GetCancellationTokenOnDestroy()).Forget(this); }

// Creates the flags and connects their sources. The lambdas hold references into the Flags object,
// so it has to stay at its address for as long as they are subscribed.
void Player::BuildFlags(engine::CancellationToken ct) {
    _flags = std::make_unique<Flags>();
    Flags& f = *_flags;
    PlayerController* controller = _character->controller();
    auto endOfFrame = [](engine::ReactiveProperty<bool>& flag) {
        return engine::EveryEndOfFrame().Subscribe([&flag](const long&) { flag.SetValue(false); });
    };

    if (controller)
        f.inputs.Add(controller->TriggerAsObservable().Subscribe([&f](const engine::Unit&) { f.IsTriggeredMove.SetValue(true); }));
    f.inputs.Add(endOfFrame(f.IsTriggeredMove));

    // The stage check tells whether the player is on stage; the flag stores the opposite.
    f.others.Add(_character->IsOnStage().Subscribe([&f](const bool& onStage) { f.IsDroppedDown.SetValue(!onStage); }));

    if (_attacker)
        f.inputs.Add(_attacker->TriggerAsObservable().Subscribe([&f](const engine::Unit&) { f.IsTriggeredAttack.SetValue(true); }));
    f.inputs.Add(endOfFrame(f.IsTriggeredAttack));

    f.others.Add(engine::EveryUpdate()
                     .Where([](const long&) { return engine::Input::GetKeyDown(kWhirlslashKey); })
                     .Subscribe([&f](const long&) { f.IsTriggeredWhirlslash.SetValue(true); }));
    f.others.Add(endOfFrame(f.IsTriggeredWhirlslash));

    if (_signalBus)
        f.others.Add(_signalBus->GetStream<EnterGoalSignal>().Take(1).Subscribe(
            [&f](const EnterGoalSignal&) { f.IsTriggeredEnterGoal.SetValue(true); }));

    // Without a sensor the property stays as default-constructed.
    if (auto* knockBack = _character->knockBackTrigger()) f.IsTriggeredKnockBack = knockBack->IsTriggeredFrame();

    // Cancellation cuts only the move and tap sources; the subscriptions in others stay until
    // Flags is destroyed.
    f.onCancel = ct.Register([&f] { f.inputs.Dispose(); });
}

namespace {

engine::Observable<bool> WhenTrue(const engine::Observable<bool>& flag) {
    return flag.Where([](const bool& value) { return value; });
}

// Ends when any of `flags` gives true (a flag already true ends it at once); `ct` cancels it.
engine::Task<> AnyTrueTask(std::vector<engine::Observable<bool>> flags, engine::CancellationToken ct) {
    // A token already cancelled throws here, before anything is subscribed.
    ct.ThrowIfCancellationRequested();
    engine::CompletionSource<> done;
    std::vector<engine::ScopedDisposable> subscriptions;
    for (auto& flag : flags) {
        // An earlier flag that was already true has completed the wait during its own Subscribe,
        // so the remaining flags need no subscription.
        if (done.IsCompleted()) break;
        subscriptions.emplace_back(WhenTrue(flag).Subscribe([done](const bool&) mutable { done.TrySetResult(); }));
    }
    // Whichever comes first, a flag or the cancellation, settles the wait; the Try calls let the
    // later one pass without effect.
    auto cancel = ct.Register([done]() mutable { done.TrySetCanceled(); });
    co_await done;
}

// Wraps the delay as a task so that WhenAny can race it against another.
engine::Task<> DelayTask(int milliseconds) { co_await engine::Delay(milliseconds); }

engine::Task<> UntilCanceledTask(engine::CancellationToken ct) { co_await engine::WaitUntilCanceled(ct); }

} // namespace

// Starts the action and waits until it gives a value, fails or completes, or until an interrupt
// turns true. An error counts as an ordinary end, so a failed action does not break the player's
// loop. An interrupt that is already true ends the wait at once, though the action has been
// started by then.
engine::Task<> Player::UntilEndOrInterrupted(engine::Observable<engine::Unit> action,
                                            std::vector<engine::Observable<bool>> interrupts,
                                            engine::CancellationToken ct) {
    ct.ThrowIfCancellationRequested();
    engine::CompletionSource<> done;
    // Disposing the action's subscription, last of all here, cancels the action.
    engine::ScopedDisposable run(action.Subscribe([done](const engine::Unit&) mutable { done.TrySetResult(); },
                                                  [done](std::exception_ptr) mutable { done.TrySetResult(); },
                                                  [done]() mutable { done.TrySetResult(); }));
    std::vector<engine::ScopedDisposable> stops;
    for (auto& interrupt : interrupts) {
        if (done.IsCompleted()) break;
        stops.emplace_back(WhenTrue(interrupt).Subscribe([done](const bool&) mutable { done.TrySetResult(); }));
    }
    auto cancel = ct.Register([done]() mutable { done.TrySetCanceled(); });
    co_await done;
}

engine::Task<> Player::StateMachineTask(engine::CancellationToken ct) {
    _timeline->PlayIdleTask().Forget(this);
    // Must precede the dereference of _flags on the next line.
    BuildFlags(ct);
    Flags& f = *_flags;
    PlayerController& controller = *_character->controller();

    for (;;) {
        if (ct.IsCancellationRequested()) co_return;
        std::vector<engine::Observable<bool>> inputs{f.IsTriggeredKnockBack.AsObservable(), f.IsTriggeredMove.AsObservable(),
                                                      f.IsTriggeredAttack.AsObservable(),
                                                      f.IsTriggeredWhirlslash.AsObservable()};
        co_await AnyTrueTask(std::move(inputs), ct);
        // The passes.
        while (!ct.IsCancellationRequested()) {
            if (f.IsTriggeredKnockBack.Value()) {
                const engine::Vector3 p = _character->transform().position();
                // Starting from the player's own position leaves a zero direction when the sensor
                // has no target. With the player at (0,0,0) and the closest point at (2,0,1), the
                // direction is (2,0,1), towards the obstacle.
                engine::Vector3 c = p;
                if (auto* sensor = _character->knockBackTrigger(); sensor && sensor->target())
                    c = sensor->target()->ClosestPoint(p);
                controller.LookRotation(c - p);
                // Nothing interrupts the knock-back, not even the loop's token.
                co_await _timeline->PlayKnockBackTask(engine::CancellationToken());
            }
            bool ran = false;
            if (f.IsTriggeredMove.Value()) {
                std::vector<engine::Observable<bool>> interrupts{
                    f.IsDroppedDown.AsObservable(), f.IsTriggeredEnterGoal.AsObservable(),
                    f.IsTriggeredAttack.AsObservable(), f.IsTriggeredWhirlslash.AsObservable()};
                co_await UntilEndOrInterrupted(controller.MoveAsync(), std::move(interrupts), ct);
                ran = true;
            }
            // A run leads into a combo even without a tap, whether it ended by itself or was
            // interrupted; a tap alone starts one too.
            if (ran || f.IsTriggeredAttack.Value()) {
                // Any notification of the move flag after its current value: a new drag, or its reset.
                auto moveChanged = f.IsTriggeredMove.AsObservable().Skip(1).Select([](const bool&) { return true; });
                std::vector<engine::Observable<bool>> interrupts{f.IsDroppedDown.AsObservable(),
                                                                 f.IsTriggeredEnterGoal.AsObservable(), moveChanged,
                                                                 f.IsTriggeredWhirlslash.AsObservable()};
                co_await UntilEndOrInterrupted(_attacker->AttackAsync(), std::move(interrupts), ct);
            }
            // Only the token is passed, so a drop or goal during the whirlslash is acted on after
            // it ends.
            if (f.IsTriggeredWhirlslash.Value()) co_await _timeline->PlayWhirlslashTask(ct);

            // Checked ahead of the inputs, so a drop or goal ends the passes even if a new drag
            // has begun.
            if (f.IsTriggeredEnterGoal.Value() || f.IsDroppedDown.Value()) break;
            const bool move = f.IsTriggeredMove.Value();
            const bool attack = f.IsTriggeredAttack.Value();
            const bool whirlslash = f.IsTriggeredWhirlslash.Value();
            if (!move && !attack && !whirlslash) break;
            // Waiting a frame lets the end-of-frame resets run; otherwise the same whirlslash
            // pulse could start the motion again. A lone drag that cut a combo short skips the
            // wait and starts its run straight away.
            if ((move && attack) || whirlslash) co_await engine::NextFrame(ct);
        }

        // The drop is tested before the goal, so if both flags are set the player falls and the
        // drop signal is fired.
        if (f.IsDroppedDown.Value()) {
            controller.FallAsyncTask(ct).Forget(this);
            _timeline->PlayFallTask().Forget(this);
            if (_signalBus) _signalBus->Fire(PlayerDroppedDownSignal{});
            co_return;
        }
        if (f.IsTriggeredEnterGoal.Value()) co_return;
        // No input is left: back to idle, then to the wait at the top of the loop.
        _timeline->PlayIdleTask().Forget(this);
    }
}

engine::Task<> Player::PlayGoalSequence(engine::CancellationToken ct) {
    // No cancellation here, and the idle's end is all that is asked of it.
    co_await engine::WhenAny(_timeline->PlayIdleTask(), DelayTask(250));
    auto turn = engine::Tweens::Rotate(_character->transform(), engine::Vector3(0.0f, 180.0f, 0.0f), 1.0f);
    co_await turn->AwaitEnd(ct);
    co_await engine::Delay(250, false, ct);
    // The dance takes no token, so the second task is what lets a cancellation end this wait.
    co_await engine::WhenAny(_timeline->PlayDanceTask(), UntilCanceledTask(ct));
}

} // namespace Vortane::Scenes::Game
