#pragma once
#include <memory>

#include "Engine/Animation/AnimationPlayer.h"
#include "Engine/Async/Task.h"
#include "Engine/Core/Cancellation.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Inject/Injectable.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Game/Scenes/Game/Enemy/Enemy.h"

namespace Vortane::Scenes::Game {

class Player;

/// An enemy's body: its rigid body and collider, the walk at the player and the stop a reaction
/// calls once the enemy is hit. Game thread.
class EnemyController final : public engine::Behaviour, public engine::Injectable {
    ENGINE_COMPONENT(EnemyController)
public:
    /// The body's rigid body (null when not authored or gone).
    engine::Rigidbody* rigidbody() const noexcept { return _rigidbody.get(); }
    /// The body's collider (null when not authored or gone).
    engine::Collider* collider() const noexcept { return _collider.get(); }

    /// The walk at the player, one step per update of this controller while it is active and
    /// enabled; started by the enemy at the level's start, ends with `ct` or after Disable.
    engine::Task<> MoveLoopTask(engine::CancellationToken ct);
    /// Stops the body for good: disables this controller, pauses the animation and disables the
    /// collider. Called by the reactions once the enemy is hit.
    void Disable();

    void InjectFields(engine::Injector& inject) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Handle<engine::Rigidbody> _rigidbody;
    engine::Handle<engine::Collider> _collider;
    engine::Handle<Player> _player;
    std::shared_ptr<const Enemy::Settings> _settings;
    engine::Handle<engine::AnimationPlayer> _animationPlayer;
};

} // namespace Vortane::Scenes::Game
