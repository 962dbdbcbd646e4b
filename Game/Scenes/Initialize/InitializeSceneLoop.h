#pragma once
#include <memory>

#include "Engine/Async/Task.h"
#include "Engine/Core/Cancellation.h"
#include "Engine/Core/Component.h"
#include "Engine/Inject/Injectable.h"
#include "Game/LevelMastersVO.h"
#include "Game/LevelProgressSaveData.h"
#include "Game/Scenes/Game/GameSceneLoader.h"
#include "Managers/Ads/AdManager.h"

namespace Vortane::Scenes::Initialize {

/// The start-up scene's one component: sets the frame rate, asks for the bottom banner and loads
/// the level of the saved progress. Runs once; the load it starts destroys it.
class InitializeSceneLoop final : public engine::Behaviour, public engine::Injectable {
    ENGINE_COMPONENT(InitializeSceneLoop)
public:
    /// Injects the ads manager, the game scene loader, the level catalogue and the saved progress.
    void InjectFields(engine::Injector& inject) override;
    /// Starts LoopTask with the token that fires when this component is destroyed, without waiting.
    void Construct() override;
    /// Vertical sync off and 60 frames per second; one frame later the banner requests (a white back
    /// view, the bottom position, the banner), then the game scene for the saved level. Ends quietly
    /// when `ct` fires; an error ends it (reported as the error of a detached task).
    engine::Task<> LoopTask(engine::CancellationToken ct);

private:
    std::shared_ptr<Torvask::AdManager> _adManager;
    std::shared_ptr<Game::GameSceneLoader> _gameSceneLoader;
    std::shared_ptr<const LevelMastersVO> _levelMasters;
    std::shared_ptr<LevelProgressSaveData> _levelProgress;
};

} // namespace Vortane::Scenes::Initialize
