/*
 * Runs the program from start-up on a headless runtime and checks what the start leaves behind.
 * Bootstrap is called on the runtime first, then the start-up scene is loaded; in a good start the
 * project installer fills the shared container there and the game scene takes over a frame later.
 * The checks read the project container, the game scene's own container and the call list of the
 * recording ad module. Managers and saved progress live for the whole process, so the tests rely
 * on the fixture to reset them before and after each run.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Core/Application.h"
#include "Engine/Core/Scene.h"
#include "Engine/Inject/DiContainer.h"
#include "Engine/Inject/ProjectContext.h"
#include "Engine/Inject/SceneContext.h"
#include "AndroidModules/Adjust/AdjustModule.h"
#include "AndroidModules/FirebaseAnalytics/FirebaseAnalyticsModule.h"
#include "Game/Analytics.h"
#include "Game/ApplicationSettings.h"
#include "Game/Bootstrap.h"
#include "Game/DebugSettings.h"
#include "Game/GameSettings.h"
#include "Game/Scenes/Game/CutterTargetSettings.h"
#include "Game/Scenes/Game/Player.h"
#include "MeshSlicing/Cutter.h"
#include "Game/LevelMastersVO.h"
#include "Game/LevelVO.h"
#include "StartupFixture.h"

using namespace Vortane;

namespace {
using StartupRun = game_testing::StartupTest;

// Gives null when the scene has no SceneContext. Callers that use the result without a check
// therefore depend on the game scene being active already.
std::shared_ptr<engine::DiContainer> SceneContainer(engine::Scene& scene) {
    auto contexts = scene.FindObjectsOfType<engine::SceneContext>(true);
    return contexts.empty() ? nullptr : contexts.front()->container();
}
} // namespace

// The program from start-up, headless: hooks, project installer, the start-up loop and the first
// level's game scene.
TEST_F(StartupRun, StartsTheSavedLevelOneFrameAfterTheStartUpScene) {
    // Index 3 goes to disk through one instance and has to come back through another, so the later
    // checks prove that it was read from the data folder and not left over in memory.
    LevelProgressSaveData::Instance()->Update(3);
    ASSERT_TRUE(LevelProgressSaveData::Instance()->Save());
    LevelProgressSaveData::ForgetInstance(); // as in a new run over the same data folder

    Bootstrap(*runtime);
    runtime->LoadSceneNow(InitializeSceneName);

    // The consent module starts the ad SDK; its answer (outside the EEA: granted) comes back from
    // the SDK's thread through the game-thread dispatcher in the next update, which starts the ads
    // module; then the start-up loop's banner requests reach the started module.
    auto project = engine::ProjectContext::Find();
    ASSERT_NE(project, nullptr);
    auto masters = project->container()->Resolve<const LevelMastersVO>();
    EXPECT_EQ(project->container()->Resolve<LevelProgressSaveData>(), LevelProgressSaveData::Instance());
    EXPECT_EQ(project->container()->Resolve<LevelProgressSaveData>()->index(), 3) << "the progress loads in the installer";

    EXPECT_EQ(runtime->activeScene().name(), InitializeSceneName);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(engine::QualitySettings::vSyncCount(), 0);

    // This wait has to come before the frame. The SDK answers on its own thread, and a frame run
    // too early could find nothing queued in the dispatcher, which would leave the ads module
    // unstarted when its calls are compared.
    android->WaitForIdle(); // the SDK has answered; the answer waits for the game thread
    Frame();
    ASSERT_EQ(runtime->activeScene().name(), "Game") << "one frame after the start-up scene";
    // The module is initialised and told the consent before any banner call reaches it. The
    // fixture's module does not note listener registrations, so a full start gives exactly these
    // five entries.
    EXPECT_EQ(AdCalls(), (std::vector<std::string>{"OnInitialize", "SetPrivacyStatus true", "ShowBannerBack Banner white",
                                                   "SetBannerAdPosition Banner Bottom", "ShowBannerAd Banner"}))
        << "the banner requests waited for the module and were replayed in their order";
    auto container = SceneContainer(runtime->activeScene());
    ASSERT_NE(container, nullptr);
    auto level = container->Resolve<const LevelVO>();
    // The index counts from zero and the number from one, so the saved index 3 is level number 4.
    // The master must be the same object that the shared catalogue picks for that index.
    EXPECT_EQ(level->index, 3);
    EXPECT_EQ(level->number(), 4);
    EXPECT_EQ(level->master, masters->Pick(3));
    EXPECT_EQ(container->parent(), project->container());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    // More frames must add no calls: a start-up loop that ran again would repeat its three banner
    // requests and push the count past five.
    Frames(3);
    EXPECT_EQ(AdCalls().size(), 5u) << "the start-up loop ran once";
    EXPECT_EQ(runtime->activeScene().name(), "Game");
}

// Nothing is saved beforehand, so the progress starts at index 0, which is level number 1 and the
// first entry of the catalogue.
TEST_F(StartupRun, AFirstRunPlaysTheFirstCatalogueEntry) {
    Bootstrap(*runtime);
    runtime->LoadSceneNow(InitializeSceneName);
    // One frame is enough without waiting for the ad SDK, because the checks here look at the
    // level and not at the ad calls.
    Frame();
    auto level = SceneContainer(runtime->activeScene())->Resolve<const LevelVO>();
    auto masters = engine::ProjectContext::Find()->container()->Resolve<const LevelMastersVO>();
    EXPECT_EQ(level->index, 0);
    EXPECT_EQ(level->number(), 1);
    EXPECT_EQ(level->master, (*masters)[0]);
}

// The project context's bindings: one shared object each for the whole run, the settings records
// taken out of the one settings asset, and the run's cutter with its auto-destroy off.
TEST_F(StartupRun, TheProjectContextBindsOneObjectEachForTheWholeRun) {
    Bootstrap(*runtime);
    runtime->LoadSceneNow(InitializeSceneName);
    auto project = engine::ProjectContext::Find()->container();
    ASSERT_NE(project, nullptr);

    // These two must exist before their modules are asked for, so a missing manager ends the test
    // here instead of being dereferenced below.
    ASSERT_NE(Torvask::TrackingManager::Instance(), nullptr);
    ASSERT_NE(Torvask::AnalyticsManager::Instance(), nullptr);
    EXPECT_NE(Torvask::TrackingManager::Instance()->GetModule<Torvask::AdjustModule>(), nullptr);
    EXPECT_NE(Torvask::AnalyticsManager::Instance()->GetModule<Torvask::FirebaseAnalyticsModule>(), nullptr);
    EXPECT_EQ(project->Resolve<Torvask::AdManager>().get(), Torvask::AdManager::Instance());

    auto settings = project->Resolve<const ApplicationSettings>();
    ASSERT_NE(settings, nullptr);
    // The addresses are compared, not the values: each settings binding must point into the one
    // settings asset. A binding that held an equal copy would fail.
    EXPECT_EQ(project->Resolve<const GameSettings>().get(), &settings->game());
    EXPECT_EQ(project->Resolve<const Scenes::Game::CutterTargetSettings>().get(), &settings->game().cutterTarget());
    EXPECT_EQ(project->Resolve<const DebugSettings>().get(), &settings->debug());
    EXPECT_EQ(project->Resolve<const Scenes::Game::Player::Settings>().get(), &settings->player());
    EXPECT_EQ(project->Resolve<LevelProgressSaveData>(), LevelProgressSaveData::Instance());

    auto analytics = project->Resolve<Analytics>();
    ASSERT_NE(analytics, nullptr);
    EXPECT_EQ(project->Resolve<Analytics>(), analytics) << "one front for the run";
    EXPECT_EQ(project->Resolve<const LevelMastersVO>(), project->Resolve<const LevelMastersVO>());

    auto cutter = project->ResolveComponent<MeshCutter::Cutter>();
    ASSERT_TRUE(cutter);
    EXPECT_FALSE(cutter->AutoDestroyTarget()) << "the props cut their own pieces again";
    Frame();
    ASSERT_EQ(runtime->activeScene().name(), "Game");
    // Comparing addresses across the scene change shows that the game scene's container reaches
    // the same cutter and did not make a second one.
    EXPECT_EQ(SceneContainer(runtime->activeScene())->ResolveComponent<MeshCutter::Cutter>().get(), cutter.get())
        << "the game scene sees the run's cutter, which outlives the start-up scene";
}

// Each case spoils one file: an empty level list, a text where a number belongs, and a missing
// file. The error has to name the file and, where there is one, the full path of the field.
TEST_F(StartupRun, BadStartUpAssetsStopTheStartWithAnErrorNamingTheFileAndField) {
    struct Case {
        const char* file;
        const char* contents; // null: the file is missing
        const char* error;
    };
    for (Case c : {Case{"Levels/LevelMasters.json", R"({"shuffleSeed": 1, "levels": []})", "LevelMasters.json: field 'levels'"},
                   Case{"Settings/ApplicationSettings.json", R"({"settings": {"gameSettings": {"comboDuration": "long"}}})",
                        "ApplicationSettings.json: field 'settings.gameSettings.comboDuration'"},
                   Case{"Settings/ApplicationSettings.json", nullptr, "ApplicationSettings.json"}}) {
        // The assets are copied to a temporary folder for each case, so one case's damage reaches
        // neither the real assets nor the next case.
        testing_support::TempFolder assets;
        std::filesystem::copy(testing_support::AssetsPath(), assets.path(), std::filesystem::copy_options::recursive);
        if (c.contents) std::ofstream(assets.path() / c.file) << c.contents;
        else std::filesystem::remove(assets.path() / c.file);
        auto options = testing_support::OptionsFor(data.path());
        options.assetsPath = assets.path();
        // The old runtime is destroyed before the log is cleared, so messages from its shutdown
        // cannot be taken for errors of the new start. The new runtime has to be built after the
        // file is spoiled and the options point at the copy.
        runtime.reset();
        log.Clear();
        runtime = std::make_unique<engine::Runtime>(options);

        Bootstrap(*runtime);
        runtime->LoadSceneNow(InitializeSceneName);
        // A good start changes scene after one frame, so after two the start-up scene can still be
        // active only because the start was stopped.
        Frames(2);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error)) << "named at start-up: " << c.file;
        EXPECT_EQ(runtime->activeScene().name(), InitializeSceneName) << "no level is loaded";
        // The fixture's starter creates the ads manager when the installer calls it, so a null
        // instance shows that the installer did not get that far.
        EXPECT_EQ(Torvask::AdManager::Instance(), nullptr) << "the project installer never ran";
    }
}
