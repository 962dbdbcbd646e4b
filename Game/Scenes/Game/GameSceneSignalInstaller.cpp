/*
 * Wires the level flow together: it declares the signals, then binds handlers that log to
 * analytics, save progress and ask for scene loads. Retry and next-level requests both end in one
 * LoadLevelSignal, so the advert request and the load itself live in a single handler. A goal
 * triggers logging and saving only; the load waits for a separate LoadNextLevelSignal. The
 * handlers capture this object and use its injected members, so they count on injection having run
 * before a signal arrives.
 */
#include "Game/Scenes/Game/GameSceneSignalInstaller.h"

#include "Engine/Inject/DiContainer.h"
#include "Engine/Inject/Injector.h"
#include "Engine/Inject/SignalHandlerBinder.h"
#include "Game/EnterGoalSignal.h"
#include "Game/KillEnemySignal.h"
#include "Game/LoadLevelSignal.h"
#include "Game/LoadNextLevelSignal.h"
#include "Game/PlayerDroppedDownSignal.h"
#include "Game/RetryLevelSignal.h"
#include "Game/StartLevelSignal.h"
#include "Game/UIGoToNextLevelSignal.h"
#include "Game/UIRetrySignal.h"

namespace Vortane::Scenes::Game {

void GameSceneSignalInstaller::InjectFields(engine::Injector& inject) {
    inject(_analytics);
    inject(_level);
    inject(_levelProgress);
    inject(_adManager);
    inject(_sceneLoader);
}

// The bus is not among the injected fields; it comes from the container at the first call, which
// is made when a retry or next-level handler runs, after the signals have been declared.
engine::SignalBus& GameSceneSignalInstaller::signalBus() {
    if (!_signalBus) _signalBus = container().Resolve<engine::SignalBus>();
    return *_signalBus;
}

void GameSceneSignalInstaller::InstallBindings() {
    auto& c = container();
    // Declarations stand ahead of the bindings, so that each signal bound below is already
    // declared.
    c.DeclareSignal<StartLevelSignal>().OptionalSubscriber();
    c.DeclareSignal<PlayerDroppedDownSignal>().OptionalSubscriber();
    c.DeclareSignal<KillEnemySignal>().OptionalSubscriber();
    c.DeclareSignal<UIRetrySignal>();
    c.DeclareSignal<RetryLevelSignal>();
    c.DeclareSignal<EnterGoalSignal>();
    c.DeclareSignal<UIGoToNextLevelSignal>();
    c.DeclareSignal<LoadNextLevelSignal>();
    c.DeclareSignal<LoadLevelSignal>();

    using LevelPtr = std::shared_ptr<const LevelVO>;
    // The level is not read from the signal: the type given to ToMethod names a further argument
    // handed to the handler beside it.
    c.BindSignal<StartLevelSignal>().ToMethod<LevelPtr>(
        [this](const StartLevelSignal&, LevelPtr level) { LogStartLevel(level); });
    c.BindSignal<PlayerDroppedDownSignal>().ToMethod([this](const PlayerDroppedDownSignal&) { LogFailedLevel(); });
    c.BindSignal<EnterGoalSignal>().ToMethod([this](const EnterGoalSignal&) { LogAchieveLevel(); });
    c.BindSignal<RetryLevelSignal>().ToMethod<LevelPtr>(
        [this](const RetryLevelSignal&, LevelPtr level) { RetryLevel(level); });
    // Second handler for EnterGoalSignal, next to the analytics one above; both belong to the same
    // goal.
    c.BindSignal<EnterGoalSignal>().ToMethod<std::shared_ptr<NextLevelVO>>(
        [this](const EnterGoalSignal&, std::shared_ptr<NextLevelVO> next) { SaveProgress(*next); });
    c.BindSignal<LoadNextLevelSignal>().ToMethod<std::shared_ptr<NextLevelVO>>(
        [this](const LoadNextLevelSignal&, std::shared_ptr<NextLevelVO> next) { LoadNextLevel(next->level); });
    // Here the level travels inside the signal, so whoever fires it chooses what is loaded.
    c.BindSignal<LoadLevelSignal>().ToMethod([this](const LoadLevelSignal& signal) { LoadLevel(signal.level); });
}

void GameSceneSignalInstaller::LogStartLevel(const std::shared_ptr<const LevelVO>& level) { _analytics->LogStartLevel(level); }

void GameSceneSignalInstaller::LogFailedLevel() { _analytics->LogFailedLevel(); }

void GameSceneSignalInstaller::LogAchieveLevel() { _analytics->LogAchieveLevel(); }

void GameSceneSignalInstaller::SaveProgress(const NextLevelVO& nextLevel) {
    // Update comes before Save so that the new index is what gets written. If the next level has
    // index 4, reaching the goal stores 4, not the finished level's index.
    _levelProgress->Update(nextLevel.level->index);
    _levelProgress->Save();
}

void GameSceneSignalInstaller::RetryLevel(const std::shared_ptr<const LevelVO>& level) {
    signalBus().Fire(LoadLevelSignal(level));
}

void GameSceneSignalInstaller::LoadNextLevel(const std::shared_ptr<const LevelVO>& level) {
    signalBus().Fire(LoadLevelSignal(level));
}

void GameSceneSignalInstaller::LoadLevel(const std::shared_ptr<const LevelVO>& level) {
    // The advert is requested ahead of the scene load. Forget drops the load's task, so this
    // handler returns while loading is still going on.
    _adManager->ShowInterstitial(Torvask::AdCategory::Interstitial);
    _sceneLoader->LoadTask(level).Forget();
}

void GameSceneSignalInstaller::Start() { _analytics->LogLoadedLevel(_level); }

void GameSceneSignalInstaller::OnDestroy() {
    // Both pointers are tested because destruction can come before injection has filled them.
    if (_analytics && _level) _analytics->LogUnloadedLevel(_level);
}

} // namespace Vortane::Scenes::Game
