#pragma once
#include <functional>
#include <memory>

#include "Engine/Inject/Installer.h"
#include "Game/ApplicationSettingsAsset.h"
#include "Game/LevelMastersAsset.h"
#include "Managers/Ads/AdManager.h"

namespace Vortane {

/// The project-wide installer: starts the service managers and binds, for the whole run, what the
/// scenes share. It holds what the start-up needs so far: the ads manager, the settings records,
/// the level catalogue and the saved progress (loaded here).
class ProjectInstaller final : public engine::Installer {
    ENGINE_COMPONENT(ProjectInstaller)
public:
    /// Starts the ads manager, then binds `Torvask::AdManager` to it, the settings records
    /// (`ApplicationSettings`, `GameSettings`, `DebugSettings`, `Player::Settings`) to those of the
    /// settings asset, `LevelMastersVO` to the catalogue of the level-masters asset and
    /// `LevelProgressSaveData` to its one instance. Throws InvalidOperationException when either
    /// asset has not been given.
    void InstallBindings() override;

    /// The authored settings; given when the project context is built, before it runs.
    void SetSettings(std::shared_ptr<ApplicationSettingsAsset> settings) { _settings = std::move(settings); }

    /// The authored level catalogue; given when the project context is built, before it runs.
    void SetLevelMasters(std::shared_ptr<LevelMastersAsset> levelMasters) { _levelMasters = std::move(levelMasters); }

    /// Starts the ads manager with its module and returns it.
    using AdsManagerStarter = std::function<Torvask::AdManager*()>;

private:
    // Test hooks: ProjectInstallerTesting.h.
    friend struct ProjectInstallerTesting;
    /// Replaces how the ads manager is started when set.
    static AdsManagerStarter& StarterOverride();

    std::shared_ptr<ApplicationSettingsAsset> _settings;
    std::shared_ptr<LevelMastersAsset> _levelMasters;
};

} // namespace Vortane
