// Level after level in one run, through the real start-up: each level is played for a while with
// seeded random drags, taps and releases (the player runs, slashes, cuts, falls or reaches the goal
// as it happens), then left as its end panels leave it, by a retry or the next level, picked at
// random. Under the sanitizers (make test-sanitize) this is the check that no task, cut answer or
// destroyed object outlives its memory across loads. VORTANE_SOAK_LOADS sets the number of loads
// (`make soak` runs 100); the suite runs 10.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "Engine/Core/Random.h"
#include "Engine/Core/Scene.h"
#include "Engine/Inject/DiContainer.h"
#include "Engine/Inject/SceneContext.h"
#include "Engine/Inject/SignalBus.h"
#include "Game/Bootstrap.h"
#include "Game/EnterGoalSignal.h"
#include "Game/KillEnemySignal.h"
#include "Game/LevelVO.h"
#include "Game/LoadNextLevelSignal.h"
#include "Game/PlayerDroppedDownSignal.h"
#include "Game/RetryLevelSignal.h"
#include "Game/StartLevelSignal.h"
#include "Game/UIGoToNextLevelSignal.h"
#include "Game/UIRetrySignal.h"
#include "StartupFixture.h"
#include "Support/RandomFinger.h"

using namespace Vortane;

namespace {

int SoakLoads() {
    const char* text = std::getenv("VORTANE_SOAK_LOADS");
    const int loads = text ? std::atoi(text) : 0;
    return loads > 1 ? loads : 10;
}

class LevelSoak : public game_testing::StartupTest {
protected:
    LevelSoak() {
        runtime->AddSceneLoaded([this](engine::Scene& scene) {
            if (scene.name() == "Game") ++gameLoads;
        });
    }

    std::shared_ptr<engine::DiContainer> SceneContainer() {
        auto contexts = runtime->activeScene().FindObjectsOfType<engine::SceneContext>(true);
        return contexts.empty() ? nullptr : contexts.front()->container();
    }

    /// Steps until the game scene has loaded `count` times in all, letting the simulated SDK's
    /// thread answer between frames; false when it has not within `limit` frames.
    bool FramesUntilLoads(int count, int limit = 600) {
        for (int i = 0; i < limit && gameLoads < count; ++i) {
            android->WaitForIdle();
            Frame();
        }
        return gameLoads >= count;
    }

    /// Up to `frames` frames of random play, until the level ends: a finger goes down somewhere,
    /// drags about (mostly up the screen, where the player runs) and lifts again.
    void PlayRandomly(int frames) {
        for (int i = 0; i < frames && end == End::None; ++i) {
            finger.Step(runtime->input(), random);
            Frame();
        }
        if (finger.Lift(runtime->input())) Frame();
    }

    int gameLoads = 0;
    int starts = 0, kills = 0, drops = 0, goals = 0;
    enum class End { None, Drop, Goal } end = End::None;
    std::mt19937 random{1616};
    testing_support::RandomFinger finger;
};

TEST_F(LevelSoak, LoadsLevelAfterLevelWithRandomPlayAndEndsEachCleanly) {
    const int loads = SoakLoads();
    engine::Random::InitState(16);
    Bootstrap(*runtime);
    runtime->LoadSceneNow(InitializeSceneName);
    ASSERT_TRUE(FramesUntilLoads(1)) << "the start-up reaches the game scene";
    const std::size_t persistentRoots = runtime->persistentScene().roots().size();

    std::int32_t expectedIndex = 0;
    int retries = 0, nexts = 0;
    std::uniform_int_distribution<int> playFrames(60, 600);
    for (int load = 1; load < loads; ++load) {
        auto container = SceneContainer();
        ASSERT_NE(container, nullptr) << "load " << load;
        ASSERT_EQ(container->Resolve<const LevelVO>()->index, expectedIndex) << "load " << load;
        auto events = container->Resolve<engine::SignalBus>();
        events->Subscribe<StartLevelSignal>([this](const StartLevelSignal&) { ++starts; });
        events->Subscribe<KillEnemySignal>([this](const KillEnemySignal&) { ++kills; });
        events->Subscribe<PlayerDroppedDownSignal>([this](const PlayerDroppedDownSignal&) { ++drops, end = End::Drop; });
        events->Subscribe<EnterGoalSignal>([this](const EnterGoalSignal&) { ++goals, end = End::Goal; });
        end = End::None;
        PlayRandomly(playFrames(random));
        ASSERT_EQ(gameLoads, load) << "no load during play (load " << load << ")";

        // A level that has ended is left by its panel's button (the loop waits for it); one still
        // running as its end panels leave it, by the retry or the next level, picked at random.
        auto bus = SceneContainer()->Resolve<engine::SignalBus>();
        const bool next = end == End::None ? random() % 2 == 0 : end == End::Goal;
        if (end == End::Drop) bus->Fire(UIRetrySignal{});
        else if (end == End::Goal) bus->Fire(UIGoToNextLevelSignal{});
        else if (next) bus->Fire(LoadNextLevelSignal{});
        else bus->Fire(RetryLevelSignal{});
        ++(next ? nexts : retries);
        if (next) ++expectedIndex;
        ASSERT_TRUE(FramesUntilLoads(load + 1)) << "load " << load + 1 << " happened";
        EXPECT_EQ(runtime->persistentScene().roots().size(), persistentRoots)
            << "nothing piles up in the persistent scene (load " << load + 1 << ")";
    }
    Frames(10);
    EXPECT_EQ(gameLoads, loads);
    EXPECT_GT(retries, 0);
    EXPECT_GT(nexts, 0);
    EXPECT_GT(starts, loads / 2) << "the random play starts most levels";
    std::printf("%d loads (%d retries, %d next levels): %d levels started, %d kills, %d drops, %d goals\n", loads,
                retries, nexts, starts, kills, drops, goals);
    std::string errors;
    for (const auto& entry : log.Entries())
        if (entry.level == engine::LogLevel::Error) errors += "\n  " + entry.message;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "no errors across " << loads << " loads:" << errors;
}

} // namespace
