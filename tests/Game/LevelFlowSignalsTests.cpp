#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Async/Task.h"
#include "Engine/Core/Log.h"
#include "Engine/Inject/DiContainer.h"
#include "Engine/Inject/SignalBus.h"
#include "Game/EnterGoalSignal.h"
#include "Game/KillEnemySignal.h"
#include "Game/LevelMasterVO.h"
#include "Game/LevelVO.h"
#include "Game/LoadLevelSignal.h"
#include "Game/LoadNextLevelSignal.h"
#include "Game/PlayerDroppedDownSignal.h"
#include "Game/RetryLevelSignal.h"
#include "Game/StartLevelSignal.h"
#include "Game/UIGoToNextLevelSignal.h"
#include "Game/UIRetrySignal.h"

using namespace Vortane;

namespace {
/// A game scene's container with the nine signals declared as the scene declares them.
class LevelFlowSignals : public ::testing::Test {
protected:
    LevelFlowSignals() {
        engine::SignalBus::Install(*project);
        scene = std::make_shared<engine::DiContainer>(project);
        scene->DeclareSignal<StartLevelSignal>().OptionalSubscriber();
        scene->DeclareSignal<PlayerDroppedDownSignal>().OptionalSubscriber();
        scene->DeclareSignal<KillEnemySignal>().OptionalSubscriber();
        scene->DeclareSignal<UIRetrySignal>();
        scene->DeclareSignal<RetryLevelSignal>();
        scene->DeclareSignal<EnterGoalSignal>();
        scene->DeclareSignal<UIGoToNextLevelSignal>();
        scene->DeclareSignal<LoadNextLevelSignal>();
        scene->DeclareSignal<LoadLevelSignal>();
        bus = scene->Resolve<engine::SignalBus>();
    }

    engine::LogCapture log;
    std::shared_ptr<engine::DiContainer> project = std::make_shared<engine::DiContainer>();
    std::shared_ptr<engine::DiContainer> scene;
    std::shared_ptr<engine::SignalBus> bus;
};

/// The shape of the game scene loop's end: start the level, then wait for the goal.
engine::Task<> GoalWait(engine::SignalBus& bus, std::vector<std::string>& out) {
    bus.Fire(StartLevelSignal{});
    co_await bus.NextSignalTask<EnterGoalSignal>();
    out.push_back("goal sequence");
}

engine::Task<> RetryWait(engine::SignalBus& bus, std::vector<std::string>& out) {
    co_await bus.NextSignalTask<UIRetrySignal>();
    out.push_back("retry");
}
} // namespace

TEST_F(LevelFlowSignals, OptionalSignalsWithoutAReceiverAreSilent) {
    bus->Fire(KillEnemySignal{});
    bus->Fire(StartLevelSignal{});
    bus->Fire(PlayerDroppedDownSignal{});
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << "no combo counter in the scene, no report";
    bus->Fire(UIRetrySignal{});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "UIRetrySignal")) << "the other six are reported";
}

TEST_F(LevelFlowSignals, ARetryWaitStartedAfterTheClickWaitsForTheNextClick) {
    std::vector<std::string> out;
    bus->Fire(UIRetrySignal{});
    auto wait = RetryWait(*bus, out);
    EXPECT_TRUE(out.empty());
    bus->Fire(UIRetrySignal{});
    EXPECT_EQ(out, (std::vector<std::string>{"retry"}));
}

TEST_F(LevelFlowSignals, OnTheGoalTheInstallerHandlersRunBeforeTheLoopGoesOn) {
    std::vector<std::string> out;
    scene->BindSignal<EnterGoalSignal>().ToMethod([&](const EnterGoalSignal&) { out.push_back("level_end"); });
    scene->BindSignal<EnterGoalSignal>().ToMethod([&](const EnterGoalSignal&) { out.push_back("progress saved"); });
    scene->ResolveRoots();
    auto loop = GoalWait(*bus, out);
    bus->Fire(EnterGoalSignal{});
    EXPECT_EQ(out, (std::vector<std::string>{"level_end", "progress saved", "goal sequence"}));
}

TEST_F(LevelFlowSignals, LoadLevelCarriesTheVeryLevelToLoad) {
    auto level = std::make_shared<const LevelVO>(std::make_shared<const LevelMasterVO>("Levels/Level01"), 9);
    std::shared_ptr<const LevelVO> received;
    auto subscription = bus->GetStream<LoadLevelSignal>().Subscribe([&](const LoadLevelSignal& s) { received = s.level; });
    bus->Fire(LoadLevelSignal(level));
    EXPECT_EQ(received, level);
    subscription.Dispose();
}
