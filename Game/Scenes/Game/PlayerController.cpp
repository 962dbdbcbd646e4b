/*
 * Turns the pointer and the input axis into movement of the character controller. One loop,
 * started at injection, announces presses that become drags. A subscription to MoveAsync starts
 * two more side by side: one moves the body until the release, the other alternates run and slash
 * motions. Both take their token from one source, which is cancelled when the subscription is
 * disposed.
 */
#include "Game/Scenes/Game/PlayerController.h"

#include "Engine/Async/FrameAwaiters.h"
#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Inject/DiContainer.h"
#include "Engine/Inject/Injector.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Physics/Physics.h"
#include "Game/Layer.h"
#include "Game/Scenes/Game/PlayerAutoAttackTrigger.h"
#include "Game/Scenes/Game/PlayerTimeline.h"

namespace Vortane::Scenes::Game {

PlayerController::Settings PlayerController::Settings::WithMoveSpeed(float moveSpeed) {
    Settings settings;
    // A negative speed is raised to 0: -2 gives 0, 3 stays 3.
    settings._moveSpeed = moveSpeed < 0.0f ? 0.0f : moveSpeed;
    return settings;
}

PlayerController::Settings PlayerController::Settings::FromJson(const AuthoredJson& fields) {
    Settings settings;
    fields.Read("moveSpeed", settings._moveSpeed, 0.0f);
    return settings;
}

void PlayerController::VisitFields(engine::FieldVisitor& visitor) {
    engine::Field(visitor, "_characterController", _characterController);
}

void PlayerController::InjectFields(engine::Injector& inject) {
    inject(_settings);
    inject(_input);
    inject(_timeline);
    inject(_autoAttackTrigger);
}

void PlayerController::Construct() { MoveEventTask(GetCancellationTokenOnDestroy()).Forget(this); }

engine::Vector3 PlayerController::Axis3() const {
    // Without an input the direction is zero, which MoveEventTask takes as no drag yet. The axis's
    // y becomes world z, so (0, 1) gives (0, 0, 1).
    const engine::Vector2 d = _input ? _input->GetAxis() : engine::Vector2::zero();
    return engine::Vector3(d.x, 0.0f, d.y);
}

engine::Task<> PlayerController::MoveEventTask(engine::CancellationToken ct) {
    for (;;) {
        // The press has to come first: a direction that exists without a new press sends no event,
        // and a press held still sends none until the axis leaves zero.
        co_await engine::WaitUntil([] { return engine::Input::GetMouseButtonDown(0); }, ct);
        co_await engine::WaitUntil([this] { return Axis3() != engine::Vector3::zero(); }, ct);
        _trigger.OnNext(engine::Unit{});
    }
}

engine::Observable<engine::Unit> PlayerController::MoveAsync() {
    // The observable can outlive this component, so it keeps a handle and completes at once for a
    // subscriber who comes after the component is gone.
    engine::Handle<PlayerController> self(this);
    return engine::Observable<engine::Unit>([self](engine::detail::SinkPtr<engine::Unit> sink) {
        if (!self) {
            sink->Completed();
            return engine::Disposable();
        }
        // Each subscription gets a source of its own, so disposing one run does not cancel
        // another.
        auto cts = std::make_shared<engine::CancellationTokenSource>();
        self->RunTask(cts, sink).Forget(self.get());
        self->RunAttackTask(cts->Token()).Forget(self.get());
        return engine::Disposable([cts] { cts->Cancel(); });
    });
}

// Source and sink are taken by value, because the coroutine must keep both alive across its waits.
engine::Task<> PlayerController::RunTask(std::shared_ptr<engine::CancellationTokenSource> cts,
                                         std::shared_ptr<engine::detail::Sink<engine::Unit>> sink) {
    co_await MoveAsyncTask(cts->Token());
    sink->Next(engine::Unit{});
    sink->Completed();
}

engine::Task<> PlayerController::RunAttackTask(engine::CancellationToken ct) {
    auto flagged = [this] { return _autoAttackTrigger && _autoAttackTrigger->IsTriggeredFrame().Value(); };
    // One pass is run, right slash, run, left slash. The run motion is started without being
    // awaited, as it only has to play while the loop looks for a target. The slash is awaited, so
    // the next one cannot begin before it has ended.
    while (!ct.IsCancellationRequested()) {
        _timeline->PlayRunTask().Forget(this);
        co_await engine::NextFrame(ct);
        if (!flagged()) co_await engine::WaitUntil(flagged, ct);
        co_await _timeline->PlayRunAttackTaskRight(ct);
        co_await engine::NextFrame(ct);
        _timeline->PlayRunTask().Forget(this);
        co_await engine::NextFrame(ct);
        if (!flagged()) co_await engine::WaitUntil(flagged, ct);
        co_await _timeline->PlayRunAttackTaskLeft(ct);
        co_await engine::NextFrame(ct);
    }
}

engine::Task<> PlayerController::MoveAsyncTask(engine::CancellationToken ct) {
    engine::Handle<engine::Transform> t(&_characterController->transform());
    while (!ct.IsCancellationRequested()) {
        co_await engine::NextFrame(ct);
        // While the component is disabled the run pauses rather than ends: no release test, no
        // turn and no step.
        if (!isActiveAndEnabled() || !t) continue;
        // Tested before the step, so the frame of the release moves nothing.
        if (engine::Input::GetMouseButtonUp(0)) co_return;
        // The turn comes first because the step follows the forward direction it sets. That
        // direction has length 1, so the length of the drag does not change the speed.
        t->SetRotation(engine::Quaternion::LookRotation(Axis3()));
        SimpleMoveSafe(t->forward() * _settings->moveSpeed());
    }
}

engine::Task<> PlayerController::FallAsyncTask(engine::CancellationToken ct) {
    engine::Handle<engine::Transform> t(&_characterController->transform());
    while (!ct.IsCancellationRequested()) {
        co_await engine::NextFrame(ct);
        if (!t) co_return;
        // The sum is not normalised: at speed 2, facing +z, the velocity handed on is (0, -2, 2).
        // The plain step is used because the safe one refuses to move where no stage lies below.
        SimpleMove((t->forward() + engine::Vector3(0.0f, -1.0f, 0.0f)) * _settings->moveSpeed());
    }
}

void PlayerController::SimpleMove(engine::Vector3 speed) {
    if (_characterController) _characterController->SimpleMove(speed);
}

// Looks one frame ahead: at a speed of (0, 0, 6) and a frame time of 0.02 the ray starts 0.12 in
// front of the body and 1 above it, and ends 4 below. If it finds no stage the whole step is
// dropped, not shortened.
void PlayerController::SimpleMoveSafe(engine::Vector3 speed) {
    if (!_characterController) return;
    const engine::Vector3 origin = _characterController->transform().position() + engine::Vector3(0.0f, kSafeRayRise, 0.0f) +
                                   speed * engine::Time::deltaTime();
    if (engine::Physics::Raycast(origin, engine::Vector3(0.0f, -1.0f, 0.0f), kSafeRayLength, 1 << Layer::Stage.index))
        SimpleMove(speed);
}

void PlayerController::LookRotation(engine::Vector3 forward) {
    if (!_characterController) return;
    // Dropping y keeps the body upright: (1, 5, 0) turns it towards (1, 0, 0).
    _characterController->transform().SetRotation(engine::Quaternion::LookRotation(engine::Vector3(forward.x, 0.0f, forward.z)));
}

} // namespace Vortane::Scenes::Game
