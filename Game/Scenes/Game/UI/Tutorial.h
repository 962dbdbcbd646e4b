#pragma once
#include <memory>

#include "Engine/Async/Task.h"
#include "Engine/Core/Cancellation.h"
#include "Engine/Core/Component.h"
#include "Engine/Inject/Injectable.h"
#include "Engine/Inject/SignalBus.h"
#include "Game/LevelVO.h"

namespace Vortane::Scenes::Game::UI {

/// The how-to-control overlay: in a level whose catalogue entry asks for it, its object is shown
/// from injection until the level starts. Game thread.
class Tutorial final : public engine::Behaviour, public engine::Injectable {
    ENGINE_COMPONENT(Tutorial)
public:
    /// Injected initialiser: starts MainTask, ended when the component goes.
    void Construct() override;
    /// Without showHowToControl ends at once, leaving the overlay as authored; otherwise shows it
    /// until the first StartLevelSignal.
    engine::Task<> MainTask(engine::CancellationToken ct);

    void InjectFields(engine::Injector& inject) override;

private:
    std::shared_ptr<const LevelVO> _level;
    std::shared_ptr<engine::SignalBus> _signalBus;
};

} // namespace Vortane::Scenes::Game::UI
