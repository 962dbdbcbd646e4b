/*
 * Probes the ground under the player once a frame and publishes the result as a reactive flag.
 * Injection starts the loop, which ends with the component's destroy token or when the transform
 * is gone.
 */
#include "Game/Scenes/Game/PlayerCharacter.h"

#include "Engine/Async/FrameAwaiters.h"
#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/Physics.h"
#include "Game/Scenes/Game/PlayerAutoAttackTrigger.h"
#include "Game/Scenes/Game/PlayerController.h"
#include "Game/Scenes/Game/PlayerKnockBackTrigger.h"

namespace Vortane::Scenes::Game {

void PlayerCharacter::VisitFields(engine::FieldVisitor& visitor) {
    engine::Field(visitor, "_controller", _controller);
    engine::Field(visitor, "_animationPlayer", _animationPlayer);
    engine::Field(visitor, "_autoAttackTrigger", _autoAttackTrigger);
    engine::Field(visitor, "_knockBackTrigger", _knockBackTrigger);
}

void PlayerCharacter::Construct() { MainTask(GetCancellationTokenOnDestroy()).Forget(this); }

engine::Task<> PlayerCharacter::MainTask(engine::CancellationToken ct) {
    engine::Handle<engine::Transform> t(&transform());
    // Set before the first wait, so the flag does not read false between injection and the first
    // probe.
    _IsOnStage.SetValue(true);
    while (!ct.IsCancellationRequested()) {
        co_await engine::Yield(engine::FramePhase::EarlyUpdate, ct);
        // The transform can go away during the wait, so the handle is tested again before each
        // probe.
        if (!t) co_return;
        const engine::Vector3 origin = t->position() + engine::Vector3(0.0f, kGroundRayRise, 0.0f);
        _IsOnStage.SetValue(engine::Physics::Raycast(origin, engine::Vector3(0.0f, -1.0f, 0.0f), kGroundRayLength, kGroundMask));
    }
}

} // namespace Vortane::Scenes::Game
