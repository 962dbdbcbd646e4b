#include "Game/Bootstrap.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Inject/ProjectContext.h"
#include "Engine/Inject/SceneContext.h"
#include "Game/ApplicationSettingsAsset.h"
#include "Game/LevelMastersAsset.h"
#include "Game/ProjectInstaller.h"
#include "Game/Scenes/Game/GameSceneLoader.h"
#include "Game/Scenes/Initialize/InitializeSceneLoop.h"
#include "Game/Scenes/SceneLoadersInstaller.h"
#include "AndroidModules/MAXConsent/GDPRConsentMAXAdsModule.h"
#include "AndroidModules/NativeUtils/NativeUtilsPlugin_Android.h"
#include "AndroidModules/Simulated/SimulatedVendorSdks.h"
#include "Engine/Android/AndroidBridge.h"
#include "Managers/Consent/GDPRConsentManager.h"
#include "Managers/NativeUtils/NativeUtils.h"

namespace Vortane {

namespace {
void BuildProjectContext() {
    // A bad settings file or catalogue stops the start here, with the error naming its file and field.
    auto settings = ApplicationSettingsAsset::Load();
    auto levelMasters = LevelMastersAsset::Load();
    engine::ProjectContext::Create([&](engine::ProjectContext& context) {
        auto& object = context.sceneObject();
        auto* project = object.AddComponent<ProjectInstaller>();
        project->SetSettings(settings);
        project->SetLevelMasters(levelMasters);
        context.AddInstaller(project);
        context.AddInstaller(object.AddComponent<Scenes::SceneLoadersInstaller>());
    });
    engine::Debug::Log("Service kit started");
}

void BuildInitializeScene(engine::Scene&) {
    engine::SceneObject::Create("SceneContext")->AddComponent<engine::SceneContext>();
    engine::SceneObject::Create("InitializeSceneLoop")->AddComponent<Scenes::Initialize::InitializeSceneLoop>();
}

void BuildGameScene(engine::Scene&) {
    // The level's own content comes with the game scene's installers.
    engine::SceneObject::Create("SceneContext")->AddComponent<engine::SceneContext>();
}
} // namespace

void Bootstrap(engine::Runtime& runtime) {
    runtime.RegisterScene(InitializeSceneName, BuildInitializeScene);
    runtime.RegisterScene(Scenes::Game::GameSceneLoader::SceneName, BuildGameScene);
    // The platform's back ends: the consent module the configuration names, the native utilities;
    // on this machine they talk to the simulated vendor SDKs.
    engine::android::AndroidBridge::SetDefaultHostFactory(Torvask::SimulatedVendorSdks::MakeDesktopHost);
    Torvask::GDPRConsentMAXAdsModule::RegisterClass();
    Torvask::NativeUtils::SetPlugin(std::make_unique<Torvask::NativeUtilsPlugin_Android>());
    Torvask::GDPRConsentManager::RegisterConsentedCallback([](bool consented) {
        engine::Debug::Log(consented ? "Consent decided: granted or not needed" : "Consent decided: declined");
    });
    Torvask::GDPRConsentManager::RegisterInitializeHook(runtime);
    runtime.AddBeforeFirstSceneLoad(BuildProjectContext);
}

} // namespace Vortane
