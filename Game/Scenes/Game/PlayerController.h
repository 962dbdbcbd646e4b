#pragma once
#include <memory>

#include "Engine/Async/Task.h"
#include "Engine/Core/Cancellation.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Inject/Injectable.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Reactive/Observable.h"
#include "Engine/Reactive/Subject.h"
#include "Game/AuthoredJson.h"
#include "Game/IInput.h"

namespace Vortane::Scenes::Game {

class PlayerTimeline;
class PlayerAutoAttackTrigger;

/// Moves the player's body: the move event of a press that drags, the run along the drag with its
/// automatic slashes, the single steps of the motions (safe or plain) and the endless fall. Sits
/// next to the physics character controller. Game thread, update phase.
class PlayerController final : public engine::Behaviour, public engine::Injectable {
    ENGINE_COMPONENT(PlayerController)
public:
    /// The running settings of the player.
    class Settings {
    public:
        /// Running speed in world units per second (at least 0).
        float moveSpeed() const noexcept { return _moveSpeed; }
        /// A record with `moveSpeed` (settings made in code).
        static Settings WithMoveSpeed(float moveSpeed);
        /// The record authored in `fields`, code defaults for absent fields.
        static Settings FromJson(const AuthoredJson& fields);

    private:
        float _moveSpeed = 1.0f;
    };

    /// Height above the body's next position the safe step's ray starts from, world units.
    static constexpr float kSafeRayRise = 1.0f;
    /// Length of the safe step's ray, world units.
    static constexpr float kSafeRayLength = 5.0f;

    /// One event for each press that turns into a drag, in the first frame its direction exists.
    engine::Observable<engine::Unit> TriggerAsObservable() const { return _trigger.AsObservable(); }
    /// The run, cold: subscribing starts it (with its automatic slashes); it emits one value and
    /// completes when the finger is lifted; disposing the subscription cancels it.
    engine::Observable<engine::Unit> MoveAsync();
    /// The move loop of a run: faces the drag and takes a safe step each frame until the release.
    engine::Task<> MoveAsyncTask(engine::CancellationToken ct);
    /// The fall after a drop: forward and down at the move speed each frame, until `ct` fires.
    engine::Task<> FallAsyncTask(engine::CancellationToken ct);
    /// One plain step: the character controller's simple move with `speed` (units per second).
    void SimpleMove(engine::Vector3 speed);
    /// The same step, taken only when the Stage layer lies under the position it would reach.
    void SimpleMoveSafe(engine::Vector3 speed);
    /// Turns the body to face `forward` in the horizontal plane.
    void LookRotation(engine::Vector3 forward);

    /// Injected initialiser: starts the move event's loop for as long as this object lives.
    void Construct() override;
    void InjectFields(engine::Injector& inject) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Task<> MoveEventTask(engine::CancellationToken ct);
    engine::Task<> RunAttackTask(engine::CancellationToken ct);
    engine::Task<> RunTask(std::shared_ptr<engine::CancellationTokenSource> cts,
                           std::shared_ptr<engine::detail::Sink<engine::Unit>> sink);
    engine::Vector3 Axis3() const;

    engine::Handle<engine::CharacterController> _characterController;
    std::shared_ptr<const Settings> _settings;
    engine::Handle<IInput> _input;
    engine::Handle<PlayerTimeline> _timeline;
    engine::Handle<PlayerAutoAttackTrigger> _autoAttackTrigger;
    engine::Subject<engine::Unit> _trigger;
};

} // namespace Vortane::Scenes::Game
