// The game thread's time per frame in a level with 100 walking enemies, headless: the real start-up
// to the game scene (player, cameras, hit-stop, combo counter, canvas), whose authored level is
// replaced by one built in code from the game's own templates: a field of runway pieces and 100
// walking grunts ahead of the player, walking at him once the level has started. Every frame is
// drawn offscreen (scene and UI) as a window would: submitted to the GL driver in its no-op mode
// (GameRun.h, DrawWithoutRasterising), since the software rasteriser of a machine without a GPU
// would shade every vertex on the game thread; VORTANE_BENCH_RASTERISE=1 or a screenshot
// (VORTANE_BENCH_SCREENSHOT=file.png) draws for real. The frame is timed whole (update, physics, animation, render submission)
// (its median over 300 frames, which the preemptions of a loaded machine leave alone, and its mean)
// and by stretches between phase handlers (means). The reference, measured in the same run, is the same
// scene and stage after the enemies are gone. Prints the frame's share of the 16.7 ms budget
// (goal: under 10 %), the enemies' share and the ratio of the frame to the bare stage's frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <vector>

#include "Engine/Core/Random.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/SceneTemplate.h"
#include "Engine/Core/Transform.h"
#include "Engine/Inject/SignalBus.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Render/Texture.h"
#include "Game/StartLevelSignal.h"
#include "GameRun.h"

namespace {

using bench_game::GameRun;
using Clock = std::chrono::steady_clock;

constexpr int kEnemies = 100;
constexpr int kFrames = 300; // five seconds of play: the front row walks 10 of its 16 units

engine::SceneObject* LevelContainer(engine::Runtime& runtime) {
    for (const auto& root : runtime.activeScene().roots())
        if (root->name() == "Level") return root.get();
    return nullptr;
}

/// The level of the benchmark under `container`: a 16 x 48 field of runway pieces.
engine::SceneObject* BuildStage(engine::SceneObject& container) {
    auto* level = engine::SceneObject::Create("Level100", &container.transform());
    auto runway = engine::SceneTemplate::Load("Templates/Stage/Runway");
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            auto* piece = runway->Instantiate(&level->transform());
            piece->transform().SetPosition({-6.0f + 4.0f * column, 0.0f, 6.0f + 12.0f * row});
        }
    return level;
}

/// 100 walking grunts in ten rows of ten, 16 to 34 units ahead of the player, facing him.
std::vector<engine::SceneObject*> AddEnemies(engine::SceneObject& level) {
    auto grunt = engine::SceneTemplate::Load("Templates/Enemies/WalkingGrunt");
    std::vector<engine::SceneObject*> enemies;
    for (int i = 0; i < kEnemies; ++i) {
        auto* enemy = grunt->Instantiate(&level.transform());
        enemy->transform().SetPosition({-6.75f + 1.5f * static_cast<float>(i % 10), 0.0f, 16.0f + 2.0f * static_cast<float>(i / 10)});
        enemy->transform().SetRotation(engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
        enemies.push_back(enemy);
    }
    return enemies;
}

/// Stamps of the phase handlers within one frame, for the stretches between them.
struct PhaseClock {
    enum Mark { EarlyUpdate, Fixed, Update, Animation, LateUpdate, Render, Marks };
    std::array<Clock::time_point, Marks> at{};
    bool fixedRan = false;
    std::array<double, Marks> sums{}; // physics, behaviours, tasks and animation, late update, render, rest

    void Install(engine::Runtime& runtime) {
        using engine::FramePhase;
        runtime.AddPhaseHandler(FramePhase::EarlyUpdate, [this] { at[EarlyUpdate] = Clock::now(), fixedRan = false; });
        runtime.AddPhaseHandler(FramePhase::FixedUpdate, [this] { at[Fixed] = Clock::now(), fixedRan = true; });
        runtime.AddPhaseHandler(FramePhase::Update, [this] { at[Update] = Clock::now(); });
        runtime.AddPhaseHandler(FramePhase::Animation, [this] { at[Animation] = Clock::now(); });
        runtime.AddPhaseHandler(FramePhase::LateUpdate, [this] { at[LateUpdate] = Clock::now(); });
        runtime.AddPhaseHandler(FramePhase::Render, [this] { at[Render] = Clock::now(); });
    }
    void Add(Clock::time_point start, Clock::time_point end) {
        auto ms = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
        const Clock::time_point fixed = fixedRan ? at[Fixed] : at[EarlyUpdate];
        sums[0] += ms(at[EarlyUpdate], fixed);
        sums[1] += ms(fixed, at[Update]);
        sums[2] += ms(at[Update], at[Animation]);
        sums[3] += ms(at[Animation], at[LateUpdate]);
        sums[4] += ms(at[LateUpdate], at[Render]);
        sums[5] += ms(start, at[EarlyUpdate]) + ms(at[Render], end);
    }
};

/// Game-thread milliseconds per frame over a run of frames: the median, which a loaded machine's
/// preemptions of a few frames leave alone, and the mean.
struct FrameTimes {
    double median = 0.0;
    double mean = 0.0;
};

FrameTimes MeasureFrames(GameRun& game, int frames, PhaseClock* phases = nullptr) {
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        const auto start = Clock::now();
        game.runtime->Step(bench_game::kDt);
        const auto end = Clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        if (phases) phases->Add(start, end);
        game.Finish();
    }
    FrameTimes result;
    for (double t : times) result.mean += t / frames;
    std::nth_element(times.begin(), times.begin() + frames / 2, times.end());
    result.median = times[static_cast<std::size_t>(frames / 2)];
    return result;
}

void BM_LevelFrame(benchmark::State& state) {
    const char* shot = std::getenv("VORTANE_BENCH_SCREENSHOT");
    const bool submitOnly = !(shot && *shot) && bench_game::DrawWithoutRasterising();
    engine::Random::InitState(16);
    GameRun game(true);
    if (!game.StartUpOrSkip(state)) return;
    auto* container = LevelContainer(*game.runtime);
    auto scene = game.SceneContainer();
    if (!container || !scene) {
        state.SkipWithError("the game scene has no level container or context");
        return;
    }
    // The authored level goes; the benchmark's level takes its place.
    for (std::size_t i = 0; i < container->transform().childCount(); ++i)
        engine::Object::Destroy(&container->transform().GetChild(i).sceneObject());
    game.Frame();
    auto* level = BuildStage(*container);
    const auto enemies = AddEnemies(*level);
    scene->InjectHierarchy(*level);
    for (int i = 0; i < 30; ++i) game.Frame();
    // The level starts as on the first drag (the player stays where he is).
    scene->Resolve<engine::SignalBus>()->Fire(Vortane::StartLevelSignal{});
    for (int i = 0; i < 30; ++i) game.Frame();

    PhaseClock phases;
    phases.Install(*game.runtime);
    FrameTimes frame;
    for (auto _ : state) frame = MeasureFrames(game, kFrames, &phases);
    const double frameMs = frame.median;
    const int visible = game.renderer->stats().visibleRenderers;
    const int drawCalls = game.renderer->stats().drawCalls;

    if (shot && *shot) game.context->ReadPixels()->SavePng(shot);

    // Reference: the same scene and stage without the enemies.
    for (auto* enemy : enemies) engine::Object::Destroy(enemy);
    for (int i = 0; i < 30; ++i) game.Frame();
    const FrameTimes bare = MeasureFrames(game, kFrames);
    const double bareMs = bare.median;

    const double frames = static_cast<double>(kFrames) * static_cast<double>(state.iterations());
    const char* names[] = {"physics_ms", "behaviours_ms", "tasks_animation_ms", "late_update_ms", "render_ms", "rest_ms"};
    for (std::size_t i = 0; i < phases.sums.size(); ++i) state.counters[names[i]] = phases.sums[i] / frames;
    state.counters["frame_ms"] = frameMs;
    state.counters["frame_mean_ms"] = frame.mean;
    state.counters["bare_frame_ms"] = bareMs;
    state.counters["bare_frame_mean_ms"] = bare.mean;
    state.counters["budget_share"] = frameMs / bench_game::kBudgetMs;
    state.counters["enemies_budget_share"] = (frameMs > bareMs ? frameMs - bareMs : 0.0) / bench_game::kBudgetMs;
    state.counters["ratio_to_bare_frame"] = bareMs > 0.0 ? frameMs / bareMs : 0.0;
    state.counters["visible_renderers"] = visible;
    state.counters["draw_calls"] = drawCalls;
    std::printf("%s\n", submitOnly ? "drawing: submitted, not rasterised (VORTANE_BENCH_RASTERISE=1 rasterises)"
                                    : "drawing: rasterised by the software renderer on this thread");
    std::printf("level of %d walking enemies: %.3f ms per frame (median; mean %.3f), %.1f %% of the 16.7 ms budget "
                "(goal: under 10 %%); bare stage %.3f ms (mean %.3f); ratio %.2f\n",
                kEnemies, frameMs, frame.mean, 100.0 * frameMs / bench_game::kBudgetMs, bareMs, bare.mean,
                bareMs > 0.0 ? frameMs / bareMs : 0.0);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
