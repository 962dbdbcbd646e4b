/*
 * Plays the player's motions on the body's animation player and moves the body along with some of
 * them. Idle, run, fall and dance only start an animation. The slashes and the knock-back go
 * through PlayTask, which starts the animation, an optional director and a loop of steps together,
 * and returns a task that ends with the animation or the token. A shared flag ties them: whichever
 * end comes first stops the steps.
 */
#include "Game/Scenes/Game/PlayerTimeline.h"

#include "Engine/Animation/AnimationPlayer.h"
#include "Engine/Animation/AnimationState.h"
#include "Engine/Async/CompletionSource.h"
#include "Engine/Async/FrameAwaiters.h"
#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/JsonFieldReader.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Errors/Exceptions.h"
#include "Engine/Inject/DiContainer.h"
#include "Engine/Inject/Injector.h"
#include "Engine/Timeline/Playable.h"
#include "Engine/Timeline/PlayableGraph.h"
#include "Foundation/AnimationPlayerExtensions.h"
#include "Game/Scenes/Game/PlayerCharacter.h"
#include "Game/Scenes/Game/PlayerController.h"

namespace Vortane::Scenes::Game {

PlayerTimeline::Data::Data(engine::ClipTransition transition, engine::AnimationCurve curve, float offsetZ,
                           float minMotionDuration, engine::PlayableDirector* playableDirector)
    : _playableDirector(playableDirector), _transition(std::move(transition)), _minMotionDuration(minMotionDuration),
      _offsetZ(offsetZ), _curve(std::move(curve)) {}

void PlayerTimeline::Data::VisitFields(engine::FieldVisitor& visitor) {
    engine::Field(visitor, "_playableDirector", _playableDirector);
    engine::Field(visitor, "_transition", _transition);
    engine::Field(visitor, "_minMotionDuration", _minMotionDuration);
    engine::Field(visitor, "_offsetZ", _offsetZ);
    engine::Field(visitor, "_curve", _curve);
}

void PlayerTimeline::InjectFields(engine::Injector& inject) { inject(_character); }

void PlayerTimeline::VisitFields(engine::FieldVisitor& visitor) {
    engine::Field(visitor, "_idle", _idle);
    engine::Field(visitor, "_run", _run);
    engine::Field(visitor, "_runAttackRight", _runAttackRight);
    engine::Field(visitor, "_runAttackLeft", _runAttackLeft);
    engine::Field(visitor, "_knockBack", _knockBack);
    engine::Field(visitor, "_whirlslash", _whirlslash);
    engine::Field(visitor, "_combos", _combos);
    engine::Field(visitor, "_fall", _fall);
    engine::Field(visitor, "_dance", _dance);
    // The combo starts with the first combo motion: authored content must give one.
    if (auto* reader = dynamic_cast<engine::JsonFieldReader*>(&visitor); reader && _combos.empty())
        reader->Fail("_combos", "the player needs at least one combo motion");
}

namespace {

// Throws instead of returning null, so callers can use the result untested. PlayTask also relies
// on it for the body: once this returns, _character is known to be set.
engine::AnimationPlayer& PlayerOf(const engine::Handle<PlayerCharacter>& character) {
    if (!character || !character->animationPlayer())
        throw engine::InvalidOperationException("The player's body has no animation player.");
    return *character->animationPlayer();
}

} // namespace

engine::Task<engine::ITransition*> PlayerTimeline::PlayIdleTask() {
    return AnimationPlayerExtensions::PlayTask(PlayerOf(_character), _idle);
}
engine::Task<engine::ITransition*> PlayerTimeline::PlayRunTask() {
    return AnimationPlayerExtensions::PlayTask(PlayerOf(_character), _run);
}
engine::Task<engine::ITransition*> PlayerTimeline::PlayFallTask() {
    return AnimationPlayerExtensions::PlayTask(PlayerOf(_character), _fall);
}
engine::Task<engine::ITransition*> PlayerTimeline::PlayDanceTask() {
    return AnimationPlayerExtensions::PlayTask(PlayerOf(_character), _dance);
}
engine::Task<engine::ITransition*> PlayerTimeline::PlayRunAttackTaskRight(engine::CancellationToken ct) {
    return PlayTask(_runAttackRight, true, ct);
}
engine::Task<engine::ITransition*> PlayerTimeline::PlayRunAttackTaskLeft(engine::CancellationToken ct) {
    return PlayTask(_runAttackLeft, true, ct);
}
engine::Task<engine::ITransition*> PlayerTimeline::PlayKnockBackTask(engine::CancellationToken ct) {
    // Stepped without the ground test, unlike the slashes, so a knock-back can carry the body past
    // the edge of the stage.
    return PlayTask(_knockBack, false, ct);
}
engine::Task<engine::ITransition*> PlayerTimeline::PlayWhirlslashTask(engine::CancellationToken ct) {
    return PlayTask(_whirlslash, true, ct);
}

// Not a coroutine: the whole set-up runs inside the call, and only the returned task is left to
// wait for. Callbacks and the step loop keep pointers into `data`, so that record must stay in
// place until the motion has ended.
engine::Task<engine::ITransition*> PlayerTimeline::PlayTask(Data& data, bool isSafeMotion,
                                                            engine::CancellationToken cancellationToken) {
    engine::AnimationPlayer& animation = PlayerOf(_character);
    // Both callbacks below hold this source; the first one to report decides how the task ends.
    engine::CompletionSource<engine::ITransition*> source;
    // Set once the motion has completed or been cancelled: its forward steps stop then.
    auto ended = std::make_shared<bool>(false);
    // The director is optional and may be destroyed during the motion, so each use tests the
    // handle.
    engine::Handle<engine::PlayableDirector> director(data.playableDirector());

    // Kept for good: a later firing of the same token stops this director again.
    cancellationToken
        .Register([director, source, ended]() mutable {
            if (director) director->Stop();
            *ended = true;
            // Comes after the flag is set, so code resumed by the cancellation already finds the
            // steps ended.
            source.TrySetCanceled();
        })
        .Release();

    // Start the motion again from its first frame when its clip still plays.
    if (animation.IsPlaying(data.transition().clip())) animation.Stop(data.transition().clip());
    engine::AnimationState* state = animation.Play(data.transition());
    engine::ITransition* played = &data.transition();
    state->events().OnEnd().Set([director, source, ended, played]() mutable {
        if (director) director->Stop();
        *ended = true;
        source.TrySetResult(played);
    });

    if (director) {
        // Rewound before playing, so a motion that was cut short last time does not resume in the
        // middle.
        director->SetTime(director->initialTime());
        director->Play();
        // Gives the timeline the animation's speed to keep the two together: at speed 2, a cue
        // authored at 1 second comes after 0.5.
        if (auto* graph = director->playableGraph())
            if (auto* root = graph->GetRootPlayable(0)) root->SetSpeed(state->speed());
    }

    PlayerController* controller = _character->controller();
    // The motion can already be over here if a callback ran during the set-up; then no step loop
    // is started.
    if (controller && !*ended) {
        // Read once at the start, so turning the body during the motion does not bend its path.
        const engine::Vector3 forward = controller->transform().forward();
        StepTask(cancellationToken, ended, forward, &data, isSafeMotion).Forget(this);
    }
    return source.AsTask();
}

// Turns the motion's distance curve into one velocity per frame. The curve is read at the seconds
// passed since the loop began, not at a fraction of the motion's length, and its value is
// multiplied by offsetZ to give the distance along `forward`.
engine::Task<> PlayerTimeline::StepTask(engine::CancellationToken ct, std::shared_ptr<bool> ended,
                                        engine::Vector3 forward, const Data* data, bool isSafeMotion) {
    engine::Handle<PlayerController> controller(_character->controller());
    float elapsed = 0.0f;
    for (;;) {
        co_await engine::NextFrame(ct);
        // Tested after each wait, because the motion may have ended or the controller gone in the
        // meantime.
        if (*ended || !controller) co_return;
        const float frameTime = engine::Time::deltaTime();
        const float t0 = elapsed;
        const float t1 = elapsed + frameTime;
        elapsed = t1;
        // A frame without scaled time has no velocity to give: no step at all.
        if (!(frameTime > 0.0f)) continue;
        // Only the curve's change over this frame counts. With an offset of 2 and a curve going
        // from 0.25 to 0.30 in 0.02 seconds, the velocity is 2 * 0.05 / 0.02 = 5 units per second.
        // The changes add up to the curve's full rise at any frame rate, and a falling curve moves
        // the body backwards.
        const float rise = data->curve().Evaluate(t1) - data->curve().Evaluate(t0);
        const engine::Vector3 velocity = forward * (data->offsetZ() * rise / frameTime);
        // A safe step that finds no stage is lost, not made up later, since the elapsed time has
        // already moved on.
        if (isSafeMotion) controller->SimpleMoveSafe(velocity);
        else controller->SimpleMove(velocity);
    }
}

} // namespace Vortane::Scenes::Game
