/*
 * Steers an enemy's rigid body toward the player, one step per update, and shuts the body down on
 * request. MoveLoopTask reads the pose from the transform and hands the next one to the rigid
 * body. Disable switches the controller off, and the loop's own enabled check then ends the walk
 * instead of pausing it.
 */
#include "Game/Scenes/Game/Enemy/EnemyController.h"

#include "Engine/Async/BehaviourUpdate.h"
#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Inject/Injector.h"
#include "Engine/Math/Quaternion.h"
#include "Game/Scenes/Game/Player.h"
#include "Game/Scenes/Game/PlayerCharacter.h"

namespace Vortane::Scenes::Game {

void EnemyController::VisitFields(engine::FieldVisitor& visitor) {
    engine::Field(visitor, "_rigidbody", _rigidbody);
    engine::Field(visitor, "_collider", _collider);
}

void EnemyController::InjectFields(engine::Injector& inject) {
    inject(_player);
    inject(_settings);
    inject(_animationPlayer);
}

engine::Task<> EnemyController::MoveLoopTask(engine::CancellationToken ct) {
    engine::Transform& t = transform();
    while (!ct.IsCancellationRequested()) {
        co_await engine::UpdateAsync(*this, ct);
        if (!isActiveAndEnabled()) co_return;
        if (!_player || !_player->character() || !_rigidbody) continue;

        const engine::Vector3 position = t.position();
        const engine::Vector3 character = _player->character()->transform().position();
        // Taking the body's own height keeps the direction level, so the enemy does not tilt
        // toward a player above or below it.
        const engine::Vector3 target(character.x, position.y, character.z);
        const float dt = engine::Time::deltaTime();
        const float damping = _settings ? _settings->rotateDamping() : 0.0f;
        const float speed = _settings ? _settings->moveSpeed() : 0.0f;

        const engine::Vector3 toward = target - position;
        // With the player straight above or below, the level offset is zero and gives no direction
        // to look in, so the facing is kept.
        if (toward.sqrMagnitude() > 1e-12f) {
            const engine::Quaternion look = engine::Quaternion::LookRotation(toward, engine::Vector3::up());
            // Share of the remaining turn made in this step: dt 0.02 with damping 0.1 gives 0.2.
            // Zero damping, also used without settings, turns at once and avoids the division by
            // zero.
            const float factor = damping > 0.0f ? dt / damping : 1.0f;
            _rigidbody->MoveRotation(engine::Quaternion::Slerp(t.rotation(), look, factor));
        }
        // The step follows the facing, not the line to the player, so the path curves while the
        // turn is catching up.
        _rigidbody->MovePosition(position + t.forward() * (dt * speed));
    }
}

void EnemyController::Disable() {
    SetEnabled(false);
    if (_animationPlayer && _animationPlayer->isActiveAndEnabled()) _animationPlayer->PauseGraph();
    if (_collider) _collider->SetEnabled(false);
}

} // namespace Vortane::Scenes::Game
