#include "Game/ProjectInstaller.h"

#include "Engine/Errors/Exceptions.h"
#include "Engine/Inject/DiContainer.h"
#include "Game/LevelMastersVO.h"
#include "Game/LevelProgressSaveData.h"
#include "AndroidModules/MAXAds/MAXAdsModule.h"

namespace Vortane {

ProjectInstaller::AdsManagerStarter& ProjectInstaller::StarterOverride() {
    static AdsManagerStarter starter;
    return starter;
}

void ProjectInstaller::InstallBindings() {
    if (!_levelMasters)
        throw engine::InvalidOperationException("ProjectInstaller on '" + name() + "' has no level masters asset.");
    if (!_settings)
        throw engine::InvalidOperationException("ProjectInstaller on '" + name() + "' has no settings asset.");
    const AdsManagerStarter& starter = StarterOverride();
    Torvask::AdManager* adManager = starter ? starter() : Torvask::AdManager::Initialize<Torvask::MAXAdsModule>();

    auto& bindings = container();
    bindings.Bind<Torvask::AdManager>().FromInstance(adManager);
    // The records live in the settings asset, which the bindings keep alive.
    const ApplicationSettings& settings = _settings->settings();
    bindings.Bind<const ApplicationSettings>().FromInstance(std::shared_ptr<const ApplicationSettings>(_settings, &settings));
    bindings.Bind<const GameSettings>().FromInstance(std::shared_ptr<const GameSettings>(_settings, &settings.game()));
    bindings.Bind<const DebugSettings>().FromInstance(std::shared_ptr<const DebugSettings>(_settings, &settings.debug()));
    bindings.Bind<const Scenes::Game::Player::Settings>().FromInstance(
        std::shared_ptr<const Scenes::Game::Player::Settings>(_settings, &settings.player()));
    bindings.Bind<const LevelMastersVO>().FromInstance(_levelMasters->masters());
    bindings.Bind<LevelProgressSaveData>().FromInstance(LevelProgressSaveData::Instance());
}

} // namespace Vortane
