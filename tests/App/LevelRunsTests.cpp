#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <semaphore>
#include <string>

#include <gtest/gtest.h>

#include "App/InputScript.h"
#include "Engine/Async/ThreadPool.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/Transform.h"
#include "Engine/Inject/DiContainer.h"
#include "Engine/Inject/SceneContext.h"
#include "Engine/Inject/SignalBus.h"
#include "Game/Bootstrap.h"
#include "Game/EnterGoalSignal.h"
#include "Game/KillEnemySignal.h"
#include "Game/LevelProgressSaveData.h"
#include "Game/LevelVO.h"
#include "Game/PlayerDroppedDownSignal.h"
#include "Game/Scenes/Game/Enemy/Enemy.h"
#include "Game/Scenes/Game/Enemy/StandingEnemy.h"
#include "Game/Scenes/Game/Player.h"
#include "Game/Scenes/Game/PlayerCharacter.h"
#include "Game/StartupFixture.h"

using namespace Vortane;

namespace {

/// What one scripted run of a level came to.
struct RunResult {
    int enemies = 0;      // enemies the level's template authors, hidden groups included
    int kills = 0;        // kill signals up to the goal
    int drops = 0;        // drop signals
    int goalFrame = -1;   // frame (counted from the game scene's first) of the goal signal; -1: never
    engine::Vector3 end;  // the player's position at the goal (or at the last frame)
};

std::filesystem::path ScriptPath(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "Level%02d.json", number);
    return testing_support::AssetsPath().parent_path() / "tests" / "App" / "LevelRuns" / name;
}

/// Keeps the worker pool out of the frames: between frames every worker is parked on a marker job,
/// so the slicing jobs a frame asks for queue up behind the markers. Step() frees one worker, which
/// runs those jobs one after the other and then a probe job queued after them, and parks it again:
/// every job asked for so far has then finished. A cut asked for in one frame lands on the game
/// thread in the next, however fast or loaded the machine's workers are.
class WorkerGate {
public:
    WorkerGate() : _workers(engine::ThreadPool::Shared().size()) {
        for (std::size_t i = 0; i < _workers; ++i) Park();
    }
    ~WorkerGate() { _markers->open.release(static_cast<std::ptrdiff_t>(_workers)); }
    WorkerGate(const WorkerGate&) = delete;
    WorkerGate& operator=(const WorkerGate&) = delete;

    /// Called between two frames.
    void Step() {
        auto probe = std::make_shared<std::binary_semaphore>(0);
        engine::ThreadPool::Shared().Enqueue([probe] { probe->release(); });
        _markers->open.release();
        probe->acquire();
        Park();
    }

private:
    struct Markers {
        std::counting_semaphore<> arrived{0};
        std::counting_semaphore<> open{0};
    };
    // Queues one marker and waits until a worker sits in it.
    void Park() {
        engine::ThreadPool::Shared().Enqueue([markers = _markers] {
            markers->arrived.release();
            markers->open.acquire();
        });
        _markers->arrived.acquire();
    }

    std::size_t _workers;
    std::shared_ptr<Markers> _markers = std::make_shared<Markers>();
};

/// Plays one level from the real start-up: the saved progress picks the catalogue entry, the
/// start-up scene loads its game scene, and the input script (the desktop program's own player of
/// --input files) drives the drag from the game scene's first frame on, at a fixed 60 Hz, with the
/// engine's random source seeded and the worker pool kept out of the frames.
class LevelRun : public game_testing::StartupTest {
protected:
    static constexpr int kSeed = 20261226;
    /// Frames the run may go on past the script's last event before it counts as stuck.
    static constexpr int kGrace = 600;

    RunResult Play(int number) {
        const app::InputScript script = app::InputScript::Load(ScriptPath(number));
        engine::Random::InitState(kSeed);
        LevelProgressSaveData::Instance()->Update(number - 1);
        EXPECT_TRUE(LevelProgressSaveData::Instance()->Save());
        LevelProgressSaveData::ForgetInstance();

        Bootstrap(*runtime);
        runtime->LoadSceneNow(InitializeSceneName);
        android->WaitForIdle(); // the consent answer waits for the game thread
        Frame();
        RunResult result;
        engine::Scene& scene = runtime->activeScene();
        auto contexts = scene.FindObjectsOfType<engine::SceneContext>(true);
        auto players = scene.FindObjectsOfType<Scenes::Game::Player>(true);
        if (scene.name() != "Game" || contexts.empty() || players.size() != 1u) {
            ADD_FAILURE() << "the game scene did not start with its player";
            return result;
        }
        auto container = contexts.front()->container();
        EXPECT_EQ(container->Resolve<const LevelVO>()->number(), number);
        auto bus = container->Resolve<engine::SignalBus>();
        // The level template's enemies, those of the hidden groups included.
        result.enemies = static_cast<int>(scene.FindObjectsOfType<Scenes::Game::Enemy>(true).size() +
                                          scene.FindObjectsOfType<Scenes::Game::StandingEnemy>(true).size());
        engine::Handle<engine::Transform> body(&players.front()->character()->transform());

        int frame = 0;
        engine::ScopedDisposable kills(bus->Subscribe<KillEnemySignal>([&](const KillEnemySignal&) {
            if (result.goalFrame < 0) ++result.kills;
        }));
        engine::ScopedDisposable drops(bus->Subscribe<PlayerDroppedDownSignal>([&](const PlayerDroppedDownSignal&) { ++result.drops; }));
        engine::ScopedDisposable goal(bus->Subscribe<EnterGoalSignal>([&](const EnterGoalSignal&) {
            if (result.goalFrame < 0) result.goalFrame = frame;
        }));
        // VORTANE_LEVEL_RUN_TRACE=1 prints where the player is every half second (for authoring).
        const bool trace = std::getenv("VORTANE_LEVEL_RUN_TRACE") != nullptr;
        WorkerGate gate;
        for (; frame <= script.lastFrame() + kGrace && result.goalFrame < 0 && result.drops == 0; ++frame) {
            script.Apply(frame, runtime->input());
            Frame();
            gate.Step();
            if (trace && frame % 30 == 0 && body)
                std::printf("level %d frame %d at (%.2f, %.2f) kills %d\n", number, frame, body->position().x,
                            body->position().z, result.kills);
        }
        if (body) result.end = body->position();
        return result;
    }

    /// A new runtime and a service kit and progress from nothing, as for a new program run.
    void Restart() {
        runtime.reset();
        game_testing::ForgetProcessState();
        runtime = std::make_unique<engine::Runtime>(testing_support::OptionsFor(data.path()));
    }
};

class LevelRuns : public LevelRun, public testing::WithParamInterface<int> {};

// Each level is cleared by its own script: the goal is reached without a drop, and the run's
// automatic slashes kill at least half of the enemies the level authors.
TEST_P(LevelRuns, TheScriptClearsTheLevelKillingAtLeastHalfOfItsEnemies) {
    const int number = GetParam();
    const RunResult run = Play(number);
    std::printf("level %d: %d enemies, %d kills, goal at frame %d, player at (%.2f, %.2f)\n", number, run.enemies,
                run.kills, run.goalFrame, run.end.x, run.end.z);
    EXPECT_GT(run.goalFrame, 0) << "the goal is reached";
    EXPECT_EQ(run.drops, 0) << "the player stays on the stage";
    EXPECT_GT(run.enemies, 0);
    EXPECT_GE(2 * run.kills, run.enemies) << "kills " << run.kills << " of " << run.enemies;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelRuns, testing::Range(1, 11),
                         [](const testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

// A run is a function of its script: played again from a fresh start, the last level (the most
// enemies, cut pieces and turns) reaches the goal in the same frame with the same kills and ends
// with the player on the same spot.
TEST_F(LevelRun, TheSameScriptGivesTheSameRunTwice) {
    const RunResult first = Play(10);
    Restart();
    const RunResult second = Play(10);
    EXPECT_GT(first.goalFrame, 0);
    EXPECT_EQ(second.goalFrame, first.goalFrame);
    EXPECT_EQ(second.kills, first.kills);
    EXPECT_EQ(second.drops, first.drops);
    EXPECT_EQ(second.end, first.end) << "(" << second.end.x << ", " << second.end.z << ") against (" << first.end.x
                                     << ", " << first.end.z << ")";
}

} // namespace
