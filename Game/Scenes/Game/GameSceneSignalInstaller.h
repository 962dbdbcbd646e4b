#pragma once
#include <memory>

#include "Engine/Inject/Installer.h"
#include "Engine/Inject/SignalBus.h"
#include "Game/Analytics.h"
#include "Game/LevelProgressSaveData.h"
#include "Game/LevelVO.h"
#include "Game/NextLevelVO.h"
#include "Game/Scenes/Game/GameSceneLoader.h"
#include "Managers/Ads/AdManager.h"

namespace Vortane::Scenes::Game {

/// Declares the game scene's level-flow signals and binds their handlers: analytics, the progress
/// save, retry, next level and the scene load (with an interstitial request); logs the scene's
/// load at its start and its unload at its destruction.
class GameSceneSignalInstaller final : public engine::Installer {
    ENGINE_COMPONENT(GameSceneSignalInstaller)
public:
    /// Declares the nine signals (StartLevel, PlayerDroppedDown and KillEnemy with optional
    /// subscribers, then UIRetry, RetryLevel, EnterGoal, UIGoToNextLevel, LoadNextLevel, LoadLevel)
    /// and binds the seven handlers in their order.
    void InstallBindings() override;

    /// `_analytics.LogStartLevel(level)`.
    void LogStartLevel(const std::shared_ptr<const LevelVO>& level);
    /// `_analytics.LogFailedLevel()`.
    void LogFailedLevel();
    /// `_analytics.LogAchieveLevel()`.
    void LogAchieveLevel();
    /// Sets the saved progress to the next level's index and writes it.
    void SaveProgress(const NextLevelVO& nextLevel);
    /// Fires LoadLevelSignal with `level`.
    void RetryLevel(const std::shared_ptr<const LevelVO>& level);
    /// Fires LoadLevelSignal with `level`.
    void LoadNextLevel(const std::shared_ptr<const LevelVO>& level);
    /// Requests an interstitial and starts the game scene's load for `level`, waiting for neither.
    void LoadLevel(const std::shared_ptr<const LevelVO>& level);

    /// Logs the loaded level.
    void Start() override;
    /// Logs the unloaded level.
    void OnDestroy() override;

    void InjectFields(engine::Injector& inject) override;

private:
    /// The scene's signal bus, resolved on first use and kept.
    engine::SignalBus& signalBus();

    std::shared_ptr<Analytics> _analytics;
    std::shared_ptr<const LevelVO> _level;
    std::shared_ptr<LevelProgressSaveData> _levelProgress;
    std::shared_ptr<Torvask::AdManager> _adManager;
    std::shared_ptr<GameSceneLoader> _sceneLoader;
    std::shared_ptr<engine::SignalBus> _signalBus;
};

} // namespace Vortane::Scenes::Game
