#include "Game/Bootstrap.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Inject/ProjectContext.h"
#include "Engine/Inject/SceneContext.h"
#include "Game/ApplicationSettingsAsset.h"
#include "Game/LayerCollisionTable.h"
#include "Game/LevelMastersAsset.h"
#include "Game/ProjectInstaller.h"
#include "Engine/Animation/AnimationComponents.h"
#include "Engine/Content/ContentAssets.h"
#include "Engine/Physics/PhysicsComponents.h"
#include "Engine/Render/RenderComponents.h"
#include "Engine/Timeline/TimelineComponents.h"
#include "Engine/UI/UIComponents.h"
#include "Foundation/FoundationTypes.h"
#include "Game/Scenes/Game/Enemy/EnemyTypes.h"
#include "Game/Scenes/Game/GameSceneLoader.h"
#include "Game/Scenes/GameSceneBuilder.h"
#include "Game/Scenes/Game/GameSceneTypes.h"
#include "Game/Scenes/Game/PlayerTypes.h"
#include "Game/SignalBusInstaller.h"
#include "MeshSlicing/Cutter.h"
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
    auto layerCollisions = LayerCollisionTable::Load();
    // So does an entry whose level template is missing, rather than a game scene that never starts.
    ProjectInstaller::ValidateTemplates(*levelMasters->masters());
    engine::ProjectContext::Create([&](engine::ProjectContext& context) {
        auto& object = context.sceneObject();
        auto* project = object.AddComponent<ProjectInstaller>();
        project->SetSettings(settings);
        project->SetLevelMasters(levelMasters);
        project->SetLayerCollisions(layerCollisions);
        // The one cutter of the run lives with the project context; the props cut their pieces again,
        // so it leaves the targets to them.
        auto* cutterObject = engine::SceneObject::Create("Cutter", &object.transform());
        auto* cutter = cutterObject->AddComponent<MeshCutter::Cutter>();
        cutter->SetAutoDestroyTarget(false);
        project->SetCutter(cutter);
        context.AddInstaller(project);
        context.AddInstaller(object.AddComponent<SignalBusInstaller>());
        context.AddInstaller(object.AddComponent<Scenes::SceneLoadersInstaller>());
    });
    engine::Debug::Log("Service kit started");
}

void BuildInitializeScene(engine::Scene&) {
    engine::SceneObject::Create("SceneContext")->AddComponent<engine::SceneContext>();
    engine::SceneObject::Create("InitializeSceneLoop")->AddComponent<Scenes::Initialize::InitializeSceneLoop>();
}

void BuildGameScene(engine::Scene& scene) { Scenes::GameSceneBuilder::Build(scene); }
} // namespace

void RegisterComponents() {
    engine::UIComponents::Register();
    engine::AnimationComponents::Register();
    engine::TimelineComponents::Register();
    engine::RenderComponents::Register();
    engine::PhysicsComponents::Register();
    engine::ContentAssets::Register();
    FoundationTypes::Register();
    Scenes::Game::PlayerTypes::Register();
    Scenes::Game::EnemyTypes::Register();
    Scenes::Game::GameSceneTypes::Register();
}

void Bootstrap(engine::Runtime& runtime) {
    RegisterComponents();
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
