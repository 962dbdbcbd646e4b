/*
 * Loads scenes through the real project installers and checks that a level reaches the game
 * scene's container before that scene's own installers run. The fixture creates the project
 * context, registers three small scenes and keeps a ten-entry level catalogue. A noting installer
 * in the game scene writes each level index it receives into a list that the tests read. The loads
 * are asked for either directly from the loader or by the start-up loop in the Initialize scene,
 * and they take effect when a frame runs.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Inject/DiContainer.h"
#include "Engine/Inject/Injector.h"
#include "Engine/Inject/Installer.h"
#include "Engine/Inject/ProjectContext.h"
#include "Engine/Inject/SceneContext.h"
#include "Game/LevelMastersAsset.h"
#include "Game/LevelVO.h"
#include "Game/ProjectInstaller.h"
#include "Game/Scenes/Game/GameSceneLoader.h"
#include "Game/Scenes/Initialize/InitializeSceneLoop.h"
#include "Game/Scenes/SceneLoadersInstaller.h"
#include "StartupFixture.h"

using namespace Vortane;
using Vortane::Scenes::Game::GameSceneLoader;

namespace {
/// A game-scene installer that notes the level it was given before it installed.
std::vector<int>* g_levelsSeenByInstaller = nullptr;

// The runtime creates this component, so the list it writes to is reached through a global instead
// of a constructor argument.
class LevelNotingInstaller : public engine::Installer {
    ENGINE_COMPONENT(LevelNotingInstaller)
public:
    std::shared_ptr<const LevelVO> level;
    void InjectFields(engine::Injector& inject) override { inject(level); }
    // Reads the level without a null check, so the fields must have been injected before the
    // bindings are installed.
    void InstallBindings() override { g_levelsSeenByInstaller->push_back(level->index); }
};

// Ten entries, L0 to L9, with a fixed seed, so the order in which levels come up is the same on
// every run.
std::shared_ptr<LevelMastersAsset> TenLevels() {
    nlohmann::json levels = nlohmann::json::array();
    for (int i = 0; i < 10; ++i) levels.push_back({{"master", {{"template", "Levels/L" + std::to_string(i)}}}});
    return LevelMastersAsset::FromJson({{"shuffleSeed", 1}, {"levels", levels}}, "TenLevels.json");
}

class SceneLoading : public game_testing::StartupTest {
protected:
    SceneLoading() {
        g_levelsSeenByInstaller = &levelsSeen;
        catalogue = TenLevels();
        // The lambda captures this shared pointer by value and so does not depend on the fixture
        // object.
        auto asset = catalogue;
        engine::ProjectContext::Create([asset](engine::ProjectContext& context) {
            auto* project = context.sceneObject().AddComponent<ProjectInstaller>();
            // An empty object leaves all settings at their code defaults.
            project->SetSettings(ApplicationSettingsAsset::FromJson(nlohmann::json::object(), "Defaults.json"));
            project->SetLevelMasters(asset);
            context.AddInstaller(project);
            context.AddInstaller(context.sceneObject().AddComponent<Scenes::SceneLoadersInstaller>());
        });
        runtime->RegisterScene("Initialize", [](engine::Scene&) {
            engine::SceneObject::Create("SceneContext")->AddComponent<engine::SceneContext>();
            engine::SceneObject::Create("Loop")->AddComponent<Scenes::Initialize::InitializeSceneLoop>();
        });
        runtime->RegisterScene(GameSceneLoader::SceneName, [](engine::Scene&) {
            auto* object = engine::SceneObject::Create("SceneContext");
            auto* context = object->AddComponent<engine::SceneContext>();
            context->AddInstaller(object->AddComponent<LevelNotingInstaller>());
        });
        // Has no SceneContext, so SceneContainer gives null for it.
        runtime->RegisterScene("Elsewhere", [](engine::Scene&) { engine::SceneObject::Create("Nothing"); });
    }
    // The list is a member of this fixture, so the global must not point to it any longer.
    ~SceneLoading() override { g_levelsSeenByInstaller = nullptr; }

    std::shared_ptr<GameSceneLoader> Loader() {
        return engine::ProjectContext::Find()->container()->Resolve<GameSceneLoader>();
    }
    std::shared_ptr<const LevelVO> Level(int index) {
        // The level keeps the index it was asked for, even where that is larger than the number of
        // entries.
        return std::make_shared<const LevelVO>(catalogue->masters()->Pick(index), index);
    }
    static std::shared_ptr<engine::DiContainer> SceneContainer(engine::Scene& scene) {
        auto contexts = scene.FindObjectsOfType<engine::SceneContext>(true);
        return contexts.empty() ? nullptr : contexts.front()->container();
    }

    std::vector<int> levelsSeen;
    std::shared_ptr<LevelMastersAsset> catalogue;
};
} // namespace

TEST_F(SceneLoading, EveryLoadIsAFreshGameSceneWithItsLevelBoundBeforeTheInstallers) {
    runtime->LoadSceneNow("Elsewhere");
    auto level = Level(4);
    auto task = Loader()->LoadTask(level);
    EXPECT_FALSE(task.IsCompleted()) << "the load happens in the scene-load phase";
    Frame();
    ASSERT_TRUE(task.IsCompleted());
    auto operation = task.GetResult();
    EXPECT_EQ(operation->sceneName(), "Game");
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(levelsSeen, (std::vector<int>{4})) << "the scene's installer already had the level";
    auto first = SceneContainer(runtime->activeScene());
    EXPECT_EQ(first->Resolve<const LevelVO>(), level) << "the very object given";

    // A weak pointer watches the container; the test's own strong reference has to go first, or it
    // would keep the container alive itself.
    std::weak_ptr<engine::DiContainer> firstContainer = first;
    first.reset();
    auto reload = Loader()->LoadTask(level);
    Frame();
    EXPECT_TRUE(reload.IsCompleted());
    EXPECT_TRUE(firstContainer.expired()) << "nothing of the previous game scene's container survives";
    // The second 4 shows that the reload ran the installers again, even though the level is the
    // same object.
    EXPECT_EQ(levelsSeen, (std::vector<int>{4, 4}));
}

TEST_F(SceneLoading, ANullLevelFailsTheLoadAndTheSceneStays) {
    runtime->LoadSceneNow("Elsewhere");
    auto task = Loader()->LoadTask(nullptr);
    // The fault is there before any frame has run, unlike a valid load, which is still pending at
    // this point.
    ASSERT_TRUE(task.IsFaulted());
    try {
        task.GetResult();
        FAIL();
    } catch (const engine::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "level");
    }
    // Gives a load that was queued by mistake the frame it would need to happen.
    Frame();
    EXPECT_EQ(runtime->activeScene().name(), "Elsewhere");
}

TEST_F(SceneLoading, TheStartUpLoopPicksTheEntryOfTheSavedIndex) {
    // The saved index and the consent manager are set up before the scene loads, so the loop finds
    // both when it starts.
    LevelProgressSaveData::Instance()->Update(12); // the instance the project installer bound
    Torvask::GDPRConsentManager::Initialize();
    runtime->LoadSceneNow("Initialize");
    Frame();
    ASSERT_EQ(runtime->activeScene().name(), "Game");
    auto level = SceneContainer(runtime->activeScene())->Resolve<const LevelVO>();
    EXPECT_EQ(level->index, 12);
    // Index 12 lies past the ten entries, in the second cycle. Plain wrapping would give entry 2,
    // so 8 also proves that the shuffle is applied.
    EXPECT_EQ(level->master, (*catalogue->masters())[8]) << "the seeded cycles put entry 8 at index 12";
}

TEST_F(SceneLoading, TheStartUpLoopEndsQuietlyWhenItsSceneGoesFirst) {
    Torvask::GDPRConsentManager::Initialize();
    runtime->LoadSceneNow("Initialize");
    // No frame runs between the two loads, so the loop loses its scene before it can go on.
    runtime->LoadSceneNow("Elsewhere");
    // Leftover work of the loop would show up in these frames, as a scene change or as another ad
    // call.
    Frames(2);
    EXPECT_EQ(runtime->activeScene().name(), "Elsewhere");
    EXPECT_EQ(AdCalls(), (std::vector<std::string>{"OnInitialize", "SetPrivacyStatus false"})) << "no banner request";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << "only the missing consent module";
}
