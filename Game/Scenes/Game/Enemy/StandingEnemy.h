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

namespace Vortane::Scenes::Game {

class AttackReactor;

/// An enemy that never moves: idles, arms its reaction at the level's start and signals its kill
/// (with its hit effect) at the first blade hit. Game thread.
class StandingEnemy final : public engine::Behaviour, public engine::Injectable {
    ENGINE_COMPONENT(StandingEnemy)
public:
    /// Injected initialiser: plays the idle (when it has a clip) and starts MainTask, ended when this
    /// component goes.
    void Construct() override;
    /// The enemy's loop (fire and forget): level start, reaction, kill.
    engine::Task<> MainTask(engine::CancellationToken ct);

    void InjectFields(engine::Injector& inject) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::ClipTransition _idle;
    engine::Handle<AttackReactor> _attackReactor;
    engine::Handle<engine::ParticleSystem> _hitParticle;
    std::shared_ptr<engine::SignalBus> _signalBus;
    engine::Handle<engine::AnimationPlayer> _animationPlayer;
};

} // namespace Vortane::Scenes::Game
