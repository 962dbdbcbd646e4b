/*
 * Starts the service managers and binds the objects shared by the whole run. InstallBindings first
 * checks that the assets were given, then starts tracking, analytics and ads in that order, and
 * last binds the results together with the settings, the catalogue and the saved progress. Each
 * manager start first looks at a static override slot, which replaces the default module when it
 * holds a function. ValidateTemplates is a separate check on a catalogue and uses no installer
 * state.
 */
#include "Game/ProjectInstaller.h"

#include <filesystem>
#include <string>

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/Resources.h"
#include "Engine/Errors/Exceptions.h"
#include "Engine/Inject/DiContainer.h"
#include "Game/Analytics.h"
#include "Game/AuthoredJson.h"
#include "Game/LevelProgressSaveData.h"
#include "AndroidModules/Adjust/AdjustModule.h"
#include "AndroidModules/FirebaseAnalytics/FirebaseAnalyticsModule.h"
#include "AndroidModules/MAXAds/MAXAdsModule.h"

namespace Vortane {

// The slot is a function-local static returned by reference, so a starter stored through it
// applies to every installer in the process. It begins empty, which selects the default module.
ProjectInstaller::AdsManagerStarter& ProjectInstaller::StarterOverride() {
    static AdsManagerStarter starter;
    return starter;
}

ProjectInstaller::AnalyticsManagerStarter& ProjectInstaller::AnalyticsStarterOverride() {
    static AnalyticsManagerStarter starter;
    return starter;
}

ProjectInstaller::TrackingManagerStarter& ProjectInstaller::TrackingStarterOverride() {
    static TrackingManagerStarter starter;
    return starter;
}

void ProjectInstaller::VisitFields(engine::FieldVisitor& visitor) { engine::Field(visitor, "_cutter", _cutter); }

void ProjectInstaller::ValidateTemplates(const LevelMastersVO& masters) {
    for (std::int32_t i = 0; i < masters.Count(); ++i) {
        // Both branches yield a temporary string, whose life the reference extends to the end of
        // the loop body. A null entry gives an empty path and is refused below.
        const std::string& path = masters[i] ? masters[i]->template_() : std::string();
        // The tests run left to right, so the file system is asked only about a non-empty path
        // inside the assets.
        if (!path.empty() && engine::Resources::IsInsideAssets(path) && std::filesystem::is_regular_file(AuthoredJson::FileOf(path)))
            continue;
        // Stops at the first bad entry; the field reads like "levels[2].master.template" for i =
        // 2.
        throw engine::DataFileException(std::string(LevelMastersAsset::kDefaultPath) + ".json",
                                        "levels[" + std::to_string(i) + "].master.template",
                                        "the template '" + path + "' of level entry " + std::to_string(i) +
                                            " is not in the assets folder");
    }
}

void ProjectInstaller::InstallBindings() {
    // Both assets are checked before any manager starts, so a throw here leaves nothing started or
    // bound.
    if (!_levelMasters)
        throw engine::InvalidOperationException("ProjectInstaller on '" + name() + "' has no level masters asset.");
    if (!_settings)
        throw engine::InvalidOperationException("ProjectInstaller on '" + name() + "' has no settings asset.");

    // An empty std::function tests false, and the default module is then initialised.
    const TrackingManagerStarter& tracking = TrackingStarterOverride();
    if (tracking) tracking();
    else Torvask::MultiModuleManagerBase<Torvask::TrackingManager, Torvask::TrackingModule>::Initialize<Torvask::AdjustModule>();
    const AnalyticsManagerStarter& analyticsStarter = AnalyticsStarterOverride();
    Torvask::AnalyticsManager* analyticsManager =
        analyticsStarter ? analyticsStarter()
                         : Torvask::MultiModuleManagerBase<Torvask::AnalyticsManager, Torvask::AnalyticsModule>::Initialize<
                               Torvask::FirebaseAnalyticsModule>();
    const AdsManagerStarter& starter = StarterOverride();
    Torvask::AdManager* adManager = starter ? starter() : Torvask::AdManager::Initialize<Torvask::MAXAdsModule>();

    auto& bindings = container();
    // Wraps the manager started above, so this binding has to follow the analytics start.
    bindings.Bind<Analytics>().FromInstance(std::make_shared<Analytics>(analyticsManager));
    bindings.Bind<Torvask::AdManager>().FromInstance(adManager);
    // The records live in the settings asset, which the bindings keep alive.
    const ApplicationSettings& settings = _settings->settings();
    // This constructor shares ownership of _settings while pointing at a record inside it. A
    // shared_ptr made from the record's address alone would try to delete part of the asset.
    bindings.Bind<const ApplicationSettings>().FromInstance(std::shared_ptr<const ApplicationSettings>(_settings, &settings));
    bindings.Bind<const GameSettings>().FromInstance(std::shared_ptr<const GameSettings>(_settings, &settings.game()));
    bindings.Bind<const Scenes::Game::CutterTargetSettings>().FromInstance(
        std::shared_ptr<const Scenes::Game::CutterTargetSettings>(_settings, &settings.game().cutterTarget()));
    bindings.Bind<const DebugSettings>().FromInstance(std::shared_ptr<const DebugSettings>(_settings, &settings.debug()));
    bindings.Bind<const Scenes::Game::Player::Settings>().FromInstance(
        std::shared_ptr<const Scenes::Game::Player::Settings>(_settings, &settings.player()));
    // Builds the catalogue now if nothing has asked for it yet.
    bindings.Bind<const LevelMastersVO>().FromInstance(_levelMasters->masters());
    bindings.Bind<LevelProgressSaveData>().FromInstance(LevelProgressSaveData::Instance());
    // Without a live cutter the binding is left out rather than made with null.
    if (auto* cutter = _cutter.get()) bindings.Bind<MeshCutter::Cutter>().FromInstance(cutter);
    // The physics of the whole run: which layers pass through each other.
    if (_layerCollisions) _layerCollisions->Apply();
}

} // namespace Vortane
