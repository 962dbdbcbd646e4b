#pragma once
#include "Engine/Animation/AnimationPlayer.h"
#include "Engine/Async/Task.h"
#include "Engine/Core/Cancellation.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Inject/Injectable.h"
#include "Engine/Reactive/ReactiveProperty.h"

namespace Vortane::Scenes::Game {

class PlayerController;
class PlayerAutoAttackTrigger;
class PlayerKnockBackTrigger;

/// The player's body as the rest of the game sees it: its movement, animation player and sensors,
/// and the ground flag, which a ray straight down keeps up to date in each frame's early update.
/// Its transform gives the player's position. Game thread.
class PlayerCharacter final : public engine::Behaviour, public engine::Injectable {
    ENGINE_COMPONENT(PlayerCharacter)
public:
    /// The ray's layer mask: every layer except 3 and 4, the complement of the Stage layer's
    /// number (24 = bits 3 and 4), not of its bit.
    static constexpr int kGroundMask = ~24;
    /// Height above the body's position the ground ray starts from, world units.
    static constexpr float kGroundRayRise = 1.5f;
    /// Length of the ground ray, world units (it reaches 3.5 below the body).
    static constexpr float kGroundRayLength = 5.0f;

    /// The movement component (authored); null when unset.
    PlayerController* controller() const { return _controller.get(); }
    /// The transition-based animation player of the model (authored).
    engine::AnimationPlayer* animationPlayer() const { return _animationPlayer.get(); }
    /// The automatic slash's sensor (authored).
    PlayerAutoAttackTrigger* autoAttackTrigger() const { return _autoAttackTrigger.get(); }
    /// The knock-back sensor (authored).
    PlayerKnockBackTrigger* knockBackTrigger() const { return _knockBackTrigger.get(); }
    /// Whether the ground ray found something under the player; true from injection on.
    engine::ReadOnlyReactiveProperty<bool> IsOnStage() const { return _IsOnStage.AsReadOnly(); }

    /// Injected initialiser: starts MainTask, ended when this component is destroyed.
    void Construct() override;
    /// The ground probe: once a frame in the early update, until `ct` fires or the body goes.
    engine::Task<> MainTask(engine::CancellationToken ct);
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Handle<PlayerController> _controller;
    engine::Handle<engine::AnimationPlayer> _animationPlayer;
    engine::Handle<PlayerAutoAttackTrigger> _autoAttackTrigger;
    engine::Handle<PlayerKnockBackTrigger> _knockBackTrigger;
    engine::ReactiveProperty<bool> _IsOnStage{false};
};

} // namespace Vortane::Scenes::Game
