#include "Game/ProjectInstaller.h"

#include "Engine/Core/Exceptions.h"
#include "Engine/Inject/DiContainer.h"
#include "Game/LevelMastersVO.h"
#include "Game/LevelProgressSaveData.h"
#include "Managers/DummyAdModule.h"

namespace Vortane {

namespace {
ProjectInstaller::AdsManagerStarter& StarterOverride() {
    static ProjectInstaller::AdsManagerStarter starter;
    return starter;
}

Torvask::AdManager* StartAdsManager() {
    if (auto& starter = StarterOverride()) return starter();
    // The inert module stands in until the Android ads module is built.
    return Torvask::AdManager::Initialize<Torvask::DummyAdModule>();
}
} // namespace

void ProjectInstaller::SetAdsManagerStarterForTests(AdsManagerStarter starter) { StarterOverride() = std::move(starter); }

void ProjectInstaller::InstallBindings() {
    if (!_levelMasters)
        throw engine::InvalidOperationException("ProjectInstaller on '" + name() + "' has no level masters asset.");
    Torvask::AdManager* adManager = StartAdsManager();

    auto& bindings = container();
    bindings.Bind<Torvask::AdManager>().FromInstance(adManager);
    bindings.Bind<const LevelMastersVO>().FromInstance(_levelMasters->masters());
    bindings.Bind<LevelProgressSaveData>().FromInstance(LevelProgressSaveData::Instance());
}

} // namespace Vortane
