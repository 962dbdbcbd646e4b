#pragma once
#include <vector>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Animation/ClipTransition.h"
#include "Engine/Async/Task.h"
#include "Engine/Core/Cancellation.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Inject/Injectable.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Engine/Timeline/TimelineTransition.h"

namespace Vortane::Scenes::Game {

class PlayerCharacter;

/// Every authored motion of the player, and their plays. Simple motions (idle, run, fall, dance)
/// are animations awaited to their first end; full motions (run attacks, knock-back, whirlslash,
/// combo motions) play an animation with an optional director alongside and carry the body forward
/// along a curve, step by step through the PlayerController. Game thread.
class PlayerTimeline final : public engine::Behaviour, public engine::Injectable {
    ENGINE_COMPONENT(PlayerTimeline)
public:
    /// One full motion, authored.
    class Data {
    public:
        /// The director played alongside the animation; may be empty.
        engine::PlayableDirector* playableDirector() const { return _playableDirector.get(); }
        /// The motion's animation.
        engine::ClipTransition& transition() noexcept { return _transition; }
        /// Seconds after the start from which a release continues a combo.
        float minMotionDuration() const noexcept { return _minMotionDuration; }
        /// Scale of the forward displacement, world units.
        float offsetZ() const noexcept { return _offsetZ; }
        /// Forward progress over the motion's time (seconds).
        const engine::AnimationCurve& curve() const noexcept { return _curve; }

        /// Sets every field (motions made in code).
        Data(engine::ClipTransition transition, engine::AnimationCurve curve, float offsetZ, float minMotionDuration,
             engine::PlayableDirector* playableDirector = nullptr);
        Data() = default;
        /// Authored fields "_playableDirector", "_transition", "_minMotionDuration", "_offsetZ", "_curve".
        void VisitFields(engine::FieldVisitor& visitor);

    private:
        engine::Handle<engine::PlayableDirector> _playableDirector;
        engine::ClipTransition _transition;
        float _minMotionDuration = 0.0f;
        float _offsetZ = 0.0f;
        engine::AnimationCurve _curve;
    };

    /// The combo motions in authored order; at least one in authored content.
    const std::vector<Data>& combos() const noexcept { return _combos; }
    /// As combos(), for playing them.
    std::vector<Data>& combos() noexcept { return _combos; }

    /// Plays the idle timeline; completes at its first end with it.
    engine::Task<engine::ITransition*> PlayIdleTask();
    /// Plays the run timeline; completes at its first end.
    engine::Task<engine::ITransition*> PlayRunTask();
    /// The right-hand run attack, a safe motion.
    engine::Task<engine::ITransition*> PlayRunAttackTaskRight(engine::CancellationToken ct);
    /// The left-hand run attack, a safe motion.
    engine::Task<engine::ITransition*> PlayRunAttackTaskLeft(engine::CancellationToken ct);
    /// The knock-back, a plain motion (it may carry the body off the stage).
    engine::Task<engine::ITransition*> PlayKnockBackTask(engine::CancellationToken ct);
    /// The whirlslash, a safe motion.
    engine::Task<engine::ITransition*> PlayWhirlslashTask(engine::CancellationToken ct);
    /// Plays the fall clip; completes at its first end.
    engine::Task<engine::ITransition*> PlayFallTask();
    /// Plays the dance clip; completes at its first end.
    engine::Task<engine::ITransition*> PlayDanceTask();
    /// Plays the full motion `data` (owned by this component) and returns at once: completes with its
    /// transition at its animation's end; ends cancelled when `cancellationToken` fires (the director
    /// stopped at once). Until either, each frame update steps the body forward by offsetZ times the
    /// curve's rise over that frame, along the facing the body had at the start, with safe steps when
    /// `isSafeMotion`; a frame without scaled time takes no step.
    engine::Task<engine::ITransition*> PlayTask(Data& data, bool isSafeMotion, engine::CancellationToken cancellationToken);

    /// The simple motions' transitions (motions made in code and tests).
    engine::TimelineTransition& idle() noexcept { return _idle; }
    engine::TimelineTransition& run() noexcept { return _run; }
    engine::ClipTransition& fall() noexcept { return _fall; }
    engine::ClipTransition& dance() noexcept { return _dance; }
    /// The single full motions (motions made in code and tests).
    Data& runAttackRight() noexcept { return _runAttackRight; }
    Data& runAttackLeft() noexcept { return _runAttackLeft; }
    Data& knockBack() noexcept { return _knockBack; }
    Data& whirlslash() noexcept { return _whirlslash; }

    void InjectFields(engine::Injector& inject) override;
    /// Reads the motions; an authored list "_combos" without a motion is refused naming the file
    /// and the field.
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Task<> StepTask(engine::CancellationToken ct, std::shared_ptr<bool> ended, engine::Vector3 forward,
                            const Data* data, bool isSafeMotion);

    engine::TimelineTransition _idle;
    engine::TimelineTransition _run;
    Data _runAttackRight;
    Data _runAttackLeft;
    Data _knockBack;
    Data _whirlslash;
    std::vector<Data> _combos;
    engine::ClipTransition _fall;
    engine::ClipTransition _dance;
    engine::Handle<PlayerCharacter> _character;
};

} // namespace Vortane::Scenes::Game
