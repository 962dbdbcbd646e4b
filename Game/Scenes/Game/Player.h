#pragma once
#include <memory>

#include "Engine/Async/Task.h"
#include "Engine/Core/Cancellation.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Inject/Injectable.h"
#include "Engine/Inject/SignalBus.h"
#include "Engine/Reactive/Disposable.h"
#include "Engine/Reactive/ReactiveProperty.h"
#include "Game/AuthoredJson.h"
#include "Game/Scenes/Game/PlayerAttacker.h"
#include "Game/Scenes/Game/PlayerController.h"

namespace Vortane::Scenes::Game {

class PlayerCharacter;
class PlayerTimeline;

/// The player's root component: decides what the character does. Its loop merges the knock-back,
/// drag, tap and whirlslash-key inputs into passes that run, in order, the knock-back, the run, the
/// combo and the whirlslash, and between passes watches for the drop (fall and
/// PlayerDroppedDownSignal, once) and the goal (the loop ends). Game thread.
class Player final : public engine::Behaviour, public engine::Injectable {
    ENGINE_COMPONENT(Player)
public:
    /// The player's settings: running and attacks.
    class Settings {
    public:
        /// The running settings.
        const PlayerController::Settings& controller() const noexcept { return _controller; }
        /// The attack settings.
        const PlayerAttacker::Settings& attack() const noexcept { return _attack; }
        /// A record of the two parts (settings made in code).
        Settings(PlayerController::Settings controller, PlayerAttacker::Settings attack)
            : _controller(controller), _attack(attack) {}
        Settings() = default;
        /// The record authored in `fields`, code defaults for absent fields.
        static Settings FromJson(const AuthoredJson& fields);

    private:
        PlayerController::Settings _controller;
        PlayerAttacker::Settings _attack;
    };

    Player();
    ~Player() override;

    /// The whirlslash key.
    static constexpr engine::KeyCode kWhirlslashKey = engine::KeyCode::X;

    /// The body; enemies and cut targets read the player's position from its transform.
    PlayerCharacter* character() const { return _character.get(); }
    /// True while a combo runs.
    bool isAttacking() const { return _attacker && _attacker->isAttacking(); }

    /// Injected initialiser: starts StateMachineTask, ended when this component is destroyed.
    void Construct() override;
    /// The player's loop (fire and forget).
    engine::Task<> StateMachineTask(engine::CancellationToken ct);
    /// The goal sequence: idle (at most 0.25 s), a 1 s turn to face world -z, 0.25 s, then the
    /// dance to its end. Started by the game scene loop after the goal; `ct` stops the turn and
    /// ends the sequence at its next wait as cancelled.
    engine::Task<> PlayGoalSequence(engine::CancellationToken ct);

    void InjectFields(engine::Injector& inject) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    struct Flags;
    void BuildFlags(engine::CancellationToken ct);
    engine::Task<> UntilEndOrInterrupted(engine::Observable<engine::Unit> action,
                                         std::vector<engine::Observable<bool>> interrupts, engine::CancellationToken ct);

    engine::Handle<PlayerAttacker> _attacker;
    engine::Handle<PlayerCharacter> _character;
    engine::Handle<PlayerTimeline> _timeline;
    std::shared_ptr<engine::SignalBus> _signalBus;
    std::unique_ptr<Flags> _flags;
};

} // namespace Vortane::Scenes::Game
