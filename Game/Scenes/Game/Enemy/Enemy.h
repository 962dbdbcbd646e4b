#pragma once
#include <memory>

#include "Engine/Animation/AnimationPlayer.h"
#include "Engine/Animation/ClipTransition.h"
#include "Engine/Async/Task.h"
#include "Engine/Core/Cancellation.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Inject/Injectable.h"
#include "Engine/Inject/SignalBus.h"
#include "Engine/Render/ParticleSystem.h"

namespace engine {
class FieldVisitor;
}

namespace Vortane::Scenes::Game {

class AttackReactor;
class EnemyController;

/// A walking enemy: walks in place from its injection, walks at the player from the level's start,
/// arms its reaction and signals its kill (with its hit effect) at the first blade hit. Game thread.
class Enemy final : public engine::Behaviour, public engine::Injectable {
    ENGINE_COMPONENT(Enemy)
public:
    /// How an enemy body walks and turns; authored on the enemy's installer.
    class Settings {
    public:
        /// Walking speed (units per second, >= 0).
        float moveSpeed() const noexcept { return _moveSpeed; }
        /// Clamps to [0, largest finite float].
        void SetMoveSpeed(float value);
        /// Turning time constant (seconds); 0 turns at once.
        float rotateDamping() const noexcept { return _rotateDamping; }
        /// Clamps to [0, largest finite float].
        void SetRotateDamping(float value);

        void VisitFields(engine::FieldVisitor& visitor);

    private:
        float _moveSpeed = 0.0f;
        float _rotateDamping = 0.0f;
    };

    /// Injected initialiser: plays the walk and starts StateMachineTask, ended when this component goes.
    void Construct() override;
    /// The enemy's loop (fire and forget): level start, walk and reaction, kill.
    engine::Task<> StateMachineTask(engine::CancellationToken ct);

    void InjectFields(engine::Injector& inject) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::ClipTransition _walk;
    engine::Handle<AttackReactor> _attackReactor;
    engine::Handle<engine::ParticleSystem> _hitParticle;
    std::shared_ptr<engine::SignalBus> _signalBus;
    engine::Handle<EnemyController> _controller;
    engine::Handle<engine::AnimationPlayer> _animationPlayer;
};

} // namespace Vortane::Scenes::Game
