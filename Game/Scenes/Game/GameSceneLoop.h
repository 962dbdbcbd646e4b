#pragma once
#include <memory>

#include "Engine/Async/Task.h"
#include "Engine/Core/Cancellation.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Inject/Injectable.h"
#include "Engine/Inject/SignalBus.h"
#include "Game/GameSettings.h"
#include "Game/IInput.h"
#include "Game/Scenes/Game/ComboCounter.h"
#include "Game/Scenes/Game/HitStopper.h"
#include "Game/Scenes/Game/Player.h"

namespace Vortane::Scenes::Game {

/// Drives one level of the game scene: waits for the first touch, starts the level, waits for its
/// end (the drop or the goal, whichever comes first) and the end panel's button, then asks for a
/// retry or the next level through signals. Beside it runs the hit-stop loop. Game thread.
class GameSceneLoop final : public engine::Behaviour, public engine::Injectable {
    ENGINE_COMPONENT(GameSceneLoop)
public:
    /// Injected initialiser: starts Run and HitStopLoopTask, both ended when the component goes.
    void Construct() override;
    /// The level loop; passes once.
    engine::Task<> Run(engine::CancellationToken ct);
    /// Plays the hit-stop effect after each kill made while the player attacks and the combo count
    /// has reached the start combo count, and waits for its end; until `ct` is cancelled.
    engine::Task<> HitStopLoopTask(engine::CancellationToken ct);

    void InjectFields(engine::Injector& inject) override;

private:
    engine::Handle<IInput> _input;
    std::shared_ptr<engine::SignalBus> _signalBus;
    engine::Handle<Player> _player;
    std::shared_ptr<HitStopper> _hitStopper;
    engine::Handle<ComboCounter> _comboCounter;
    std::shared_ptr<const GameSettings> _settings;
};

} // namespace Vortane::Scenes::Game
