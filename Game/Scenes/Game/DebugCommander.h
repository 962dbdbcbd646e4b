#pragma once
#include <memory>

#include "Engine/Async/Task.h"
#include "Engine/Core/Cancellation.h"
#include "Engine/Core/Component.h"
#include "Engine/Inject/Injectable.h"
#include "Engine/Inject/SignalBus.h"
#include "Game/DebugSettings.h"
#include "Game/LevelVO.h"

namespace Vortane::Scenes::Game {

/// Reloads the current level once per scene load when the debug reload key goes down. Game thread.
class DebugCommander final : public engine::Behaviour, public engine::Injectable {
    ENGINE_COMPONENT(DebugCommander)
public:
    /// Injected initialiser: starts the reload wait, ended when the component goes.
    void Construct() override;
    /// Waits for the reload key, then fires LoadLevelSignal with the current level, once.
    engine::Task<> ReloadTask(engine::CancellationToken ct);

    void InjectFields(engine::Injector& inject) override;

private:
    std::shared_ptr<const DebugSettings> _settings;
    std::shared_ptr<engine::SignalBus> _signalBus;
    std::shared_ptr<const LevelVO> _level;
};

} // namespace Vortane::Scenes::Game
