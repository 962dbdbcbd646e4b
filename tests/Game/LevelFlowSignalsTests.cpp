/*
 * Follows the game from level to level through the signals on the game scene's bus. The first
 * fixture runs the real start-up into level one and resolves the scene's container and bus. Its
 * tests fire signals, let frames pass and read the saved progress, the header and the resolved
 * level. Once a signal has reloaded the scene, Bind must run again, because the members still
 * point to the old scene's objects. The second fixture checks only how the installer picks the
 * next level, for indexes given as parameters.
 */
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Core/Scene.h"
#include "Engine/Inject/DiContainer.h"
#include "Engine/Inject/ProjectContext.h"
#include "Engine/Inject/SceneContext.h"
#include "Engine/Inject/SignalBus.h"
#include "Engine/UI/ObservablePointerClickTrigger.h"
#include "Game/Bootstrap.h"
#include "Game/EnterGoalSignal.h"
#include "Game/KillEnemySignal.h"
#include "Game/LoadLevelSignal.h"
#include "Game/LoadNextLevelSignal.h"
#include "Game/PlayerDroppedDownSignal.h"
#include "Game/RetryLevelSignal.h"
#include "Game/StartLevelSignal.h"
#include "Game/UIGoToNextLevelSignal.h"
#include "Game/UIRetrySignal.h"
#include "Game/LevelMastersVO.h"
#include "Game/LevelProgressSaveData.h"
#include "Game/NextLevelVO.h"
#include "Game/Scenes/Game/GameSceneInstaller.h"
#include "Game/Scenes/Game/UI/HeaderGroup.h"
#include "Engine/UI/Text.h"
#include "LevelSceneFixture.h"
#include "StartupFixture.h"

using namespace Vortane;

namespace {

/// The real start-up up to the first level's game scene, with the scene's own bus and container.
class LevelFlowSignals : public game_testing::StartupTest {
protected:
    LevelFlowSignals() {
        Bootstrap(*runtime);
        runtime->LoadSceneNow(InitializeSceneName);
        Frame();
        Bind();
    }
    // The fatal check returns from the function it stands in, which GoogleTest allows in a void
    // method but not in a constructor, so this is a method of its own. If it fails, the members
    // keep their former values.
    void Bind() {
        auto contexts = runtime->activeScene().FindObjectsOfType<engine::SceneContext>(true);
        ASSERT_FALSE(contexts.empty());
        scene = contexts.front()->container();
        bus = scene->Resolve<engine::SignalBus>();
    }
    // The header is looked up anew on each call, so it is read from the scene that is active now.
    // Without a header the result is empty and matches no expected number.
    std::string Header() {
        auto headers = runtime->activeScene().FindObjectsOfType<Scenes::Game::UI::HeaderGroup>(true);
        return headers.empty() ? "" : headers.front()->sceneObject().GetComponent<engine::Text>()->text();
    }

    std::shared_ptr<engine::DiContainer> scene;
    std::shared_ptr<engine::SignalBus> bus;
};

} // namespace

TEST_F(LevelFlowSignals, TheGameSceneDeclaresTheNineSignalsOnItsOwnBusThreeOfThemOptional) {
    ASSERT_EQ(runtime->activeScene().name(), "Game");
    EXPECT_EQ(Header(), "1");
    // The scene's bus holds exactly the signal installer's nine declarations, in its order.
    struct Row {
        std::type_index type;
        const char* name;
        bool optional;
    };
    // The flag says whether a signal may be fired with nobody listening. KillEnemySignal and
    // UIRetrySignal at the end of the test show the two outcomes, silence and a warning.
    const Row rows[] = {
        {typeid(StartLevelSignal), "StartLevelSignal", true},
        {typeid(PlayerDroppedDownSignal), "PlayerDroppedDownSignal", true},
        {typeid(KillEnemySignal), "KillEnemySignal", true},
        {typeid(UIRetrySignal), "UIRetrySignal", false},
        {typeid(RetryLevelSignal), "RetryLevelSignal", false},
        {typeid(EnterGoalSignal), "EnterGoalSignal", false},
        {typeid(UIGoToNextLevelSignal), "UIGoToNextLevelSignal", false},
        {typeid(LoadNextLevelSignal), "LoadNextLevelSignal", false},
        {typeid(LoadLevelSignal), "LoadLevelSignal", false},
    };
    const auto declared = bus->declaredSignals();
    ASSERT_EQ(declared.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(declared[i].type, rows[i].type) << "declared as " << declared[i].name;
        EXPECT_EQ(declared[i].optionalSubscriber, rows[i].optional);
    }
    // The start-up may have logged warnings of its own, and the count below must be of those from
    // here on.
    log.Clear();
    // Declared on the scene's bus: a second declaration there is refused.
    EXPECT_THROW(bus->DeclareSignal<StartLevelSignal>(), engine::InvalidOperationException);
    // The first and the last declaration of the list are both tried again.
    EXPECT_THROW(bus->DeclareSignal<LoadLevelSignal>(), engine::InvalidOperationException);
    EXPECT_TRUE(bus->IsDeclared<UIRetrySignal>());
    EXPECT_TRUE(bus->IsDeclared<UIGoToNextLevelSignal>());
    bus->Fire(KillEnemySignal{});
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << "kills with no listener but the counter";
    bus->Fire(UIRetrySignal{});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "UIRetrySignal"))
        << "nothing waits for a retry before a drop, and it is not optional: reported";
}

TEST_F(LevelFlowSignals, OnTheGoalTheProgressIsSavedBeforeTheLoopGoesOnAndTheNextButtonLoadsLevelTwo) {
    // The progress is a shared instance that can outlive a test, so it is set to a known value
    // first.
    LevelProgressSaveData::Instance()->Update(0);
    // The level starts on a tap release.
    runtime->input().PressPointer();
    // The press gets a frame of its own, so that press and release do not fall into the same one.
    Frame();
    runtime->input().ReleasePointer();
    Frames(2);
    std::vector<std::int32_t> savedAtLoopTime;
    // A receiver subscribed now sits after the installer's handlers and the loop's wait.
    bus->Subscribe<EnterGoalSignal>(
        [&](const EnterGoalSignal&) { savedAtLoopTime.push_back(LevelProgressSaveData::Instance()->index()); });
    bus->Fire(EnterGoalSignal{});
    EXPECT_EQ(LevelProgressSaveData::Instance()->index(), 1);
    // One element shows that the receiver ran once, and its value 1 that the progress had already
    // moved on by then. Had the update come later, the list would hold 0.
    EXPECT_EQ(savedAtLoopTime, (std::vector<std::int32_t>{1}));
    Frames(160); // the cleared panel after 2.5 s
    // The next level is resolved only after the wait for the cleared panel. Its index counts from
    // 0, so 1 is the level that the header shows as 2.
    auto next = scene->Resolve<NextLevelVO>();
    EXPECT_EQ(next->level->index, 1);
    bus->Fire(UIGoToNextLevelSignal{});
    Frames(3);
    // The scene has been loaded again, so the container and bus must be fetched anew before the
    // level is resolved.
    Bind();
    EXPECT_EQ(Header(), "2");
    EXPECT_EQ(scene->Resolve<const LevelVO>()->index, 1);
}

TEST_F(LevelFlowSignals, ARetryReloadsTheSameLevelAndLeavesTheProgress) {
    LevelProgressSaveData::Instance()->Update(0);
    // Holding the pointer keeps the first level object alive through the reload, so equal pointers
    // afterwards cannot come from a reused address.
    const auto level = scene->Resolve<const LevelVO>();
    runtime->input().PressPointer();
    Frame();
    runtime->input().ReleasePointer();
    Frames(2);
    // The drop has to come first, because before it nothing listens for the retry.
    bus->Fire(PlayerDroppedDownSignal{});
    bus->Fire(UIRetrySignal{});
    Frames(3);
    Bind();
    EXPECT_EQ(scene->Resolve<const LevelVO>(), level) << "the very LevelVO again";
    EXPECT_EQ(LevelProgressSaveData::Instance()->index(), 0);
}

namespace {
// A catalogueEntry of -1 means that no particular entry is expected, and the test then compares
// with Pick alone.
struct NextCase {
    std::int32_t index;
    std::int32_t nextIndex;
    std::int32_t catalogueEntry;
};
class NextLevel : public level_scene::LevelScene, public ::testing::WithParamInterface<NextCase> {
protected:
    // GoogleTest sets the parameter before it builds the fixture, so GetParam can already be used
    // here.
    NextLevel() : LevelScene(nlohmann::json::object(), GetParam().index) {}
};
} // namespace

TEST_P(NextLevel, IsTheNextIndexPickedFromTheCatalogue) {
    std::vector<std::shared_ptr<const LevelMasterVO>> entries;
    for (int i = 0; i < 10; ++i) entries.push_back(std::make_shared<const LevelMasterVO>("Levels/Level" + std::to_string(i)));
    auto masters = std::make_shared<const LevelMastersVO>(entries, 1);
    // The catalogue is bound before the installer is injected, so that the installer can receive
    // it.
    scene->Bind<const LevelMastersVO>().FromInstance(masters);
    auto* installer = engine::SceneObject::Create("Installer")->AddComponent<Scenes::Game::GameSceneInstaller>();
    scene->Inject(*installer);
    const auto next = installer->PickNextLevel();
    EXPECT_EQ(next->level->index, GetParam().nextIndex);
    EXPECT_EQ(next->level->master, masters->Pick(GetParam().nextIndex));
    if (GetParam().catalogueEntry >= 0) {
        EXPECT_EQ(next->level->master, (*masters)[GetParam().catalogueEntry]);
    }
}

// With ten entries, index 10 is the first one after the straight pass and starts a cycle, which
// gives entry 1 and not 0. Adding 1 to the largest index would overflow.
INSTANTIATE_TEST_SUITE_P(Indexes, NextLevel,
                         ::testing::Values(NextCase{0, 1, 1}, NextCase{9, 10, 1},
                                           // the top of the range has no successor: it stays
                                           NextCase{std::numeric_limits<std::int32_t>::max(),
                                                    std::numeric_limits<std::int32_t>::max(), -1}));
