#pragma once
#include <functional>
#include <memory>

#include "Engine/Core/Handle.h"
#include "Engine/Inject/Installer.h"
#include "Game/ApplicationSettingsAsset.h"
#include "Game/LayerCollisionTable.h"
#include "Game/LevelMastersAsset.h"
#include "Game/LevelMastersVO.h"
#include "Managers/Ads/AdManager.h"
#include "Managers/Analytics/AnalyticsManager.h"
#include "Managers/Tracking/TrackingManager.h"
#include "MeshSlicing/Cutter.h"

namespace Vortane {

/// The project-wide installer: starts the service managers and binds, for the whole run, what the
/// scenes share: the analytics front, the ads manager, the settings records, the level catalogue,
/// the saved progress (loaded here) and the one cutter of the run.
class ProjectInstaller final : public engine::Installer {
    ENGINE_COMPONENT(ProjectInstaller)
public:
    /// Starts the tracking, analytics and ads
    /// managers in that order, then binds `Analytics` (over the analytics manager),
    /// `Torvask::AdManager`, the settings records (`ApplicationSettings`, `GameSettings`,
    /// `CutterTargetSettings`, `DebugSettings`, `Player::Settings`), `LevelMastersVO`,
    /// `LevelProgressSaveData` and `MeshCutter::Cutter` (the authored cutter, when one is given), and
    /// applies the layer collision table to the physics when one is given. Throws
    /// InvalidOperationException when an asset has not been given.
    void InstallBindings() override;

    /// Throws engine::DataFileException naming the catalogue file, the entry's position and its
    /// template path for the first entry whose template file is not in the assets folder. The
    /// start-up runs it on the catalogue it loads.
    static void ValidateTemplates(const LevelMastersVO& masters);

    /// The authored settings; given when the project context is built, before it runs.
    void SetSettings(std::shared_ptr<ApplicationSettingsAsset> settings) { _settings = std::move(settings); }

    /// The authored level catalogue; given when the project context is built, before it runs.
    void SetLevelMasters(std::shared_ptr<LevelMastersAsset> levelMasters) { _levelMasters = std::move(levelMasters); }

    /// The game's collision table over its layers; given when the project context is built, before it runs.
    void SetLayerCollisions(std::shared_ptr<const LayerCollisionTable> table) { _layerCollisions = std::move(table); }

    /// The cutter of the whole run, on a persistent object; given before the context runs.
    void SetCutter(MeshCutter::Cutter* cutter) { _cutter = cutter; }

    /// Starts the ads manager with its module and returns it.
    using AdsManagerStarter = std::function<Torvask::AdManager*()>;
    /// Starts the analytics manager with its modules and returns it.
    using AnalyticsManagerStarter = std::function<Torvask::AnalyticsManager*()>;
    /// Starts the tracking manager with its modules and returns it.
    using TrackingManagerStarter = std::function<Torvask::TrackingManager*()>;

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    // Test hooks: ProjectInstallerTesting.h.
    friend struct ProjectInstallerTesting;
    /// Replaces how the ads manager is started when set.
    static AdsManagerStarter& StarterOverride();
    /// Replaces how the analytics manager is started when set.
    static AnalyticsManagerStarter& AnalyticsStarterOverride();
    /// Replaces how the tracking manager is started when set.
    static TrackingManagerStarter& TrackingStarterOverride();

    std::shared_ptr<ApplicationSettingsAsset> _settings;
    std::shared_ptr<LevelMastersAsset> _levelMasters;
    std::shared_ptr<const LayerCollisionTable> _layerCollisions;
    engine::Handle<MeshCutter::Cutter> _cutter;
};

} // namespace Vortane
