// Resident memory across 100 level loads in one process: the real start-up, then level after level
// played for a while with seeded random drags and taps, each left by a retry or the next level at
// random (or by its panel's button once it has ended); the first ten loads go through the ten
// levels in turn. VORTANE_BENCH_DRAW=1 also draws every frame offscreen with the software
// rasteriser (minutes rather than seconds; the driver's no-op mode is no use here, its own memory
// grows). The reference, measured in the same run, is the
// resident memory after load 10, once every level has been met;
// the program prints the memory after load 100, the growth per load and the ratio of the two
// (goal: 1.0, no growth from load to load), and the same for the heap's live allocations, which
// the allocator's kept pages do not blur. The sanitizer run of the same loop is the soak test
// (tests/Game/LevelSoakTests.cpp, `make soak`).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

#include "Engine/Core/Random.h"
#include "Engine/Inject/SignalBus.h"
#include "Game/EnterGoalSignal.h"
#include "Game/LoadNextLevelSignal.h"
#include "Game/PlayerDroppedDownSignal.h"
#include "Game/RetryLevelSignal.h"
#include "Game/UIGoToNextLevelSignal.h"
#include "Game/UIRetrySignal.h"
#include "GameRun.h"
#include "tests/Support/RandomFinger.h"

namespace {

constexpr int kLoads = 100;
constexpr int kReferenceLoad = 10;

enum class End { None, Drop, Goal };

/// Plays the loaded level with random input for up to `frames` frames, until it ends.
End PlayRandomly(bench_game::GameRun& game, std::mt19937& random, int frames) {
    End end = End::None;
    auto bus = game.SceneContainer()->Resolve<engine::SignalBus>();
    auto dropped = bus->Subscribe<Vortane::PlayerDroppedDownSignal>([&end](const auto&) { end = End::Drop; });
    auto reached = bus->Subscribe<Vortane::EnterGoalSignal>([&end](const auto&) { end = End::Goal; });
    testing_support::RandomFinger finger;
    for (int i = 0; i < frames && end == End::None; ++i) {
        finger.Step(game.runtime->input(), random);
        game.Frame();
    }
    finger.Lift(game.runtime->input());
    game.Frame();
    dropped.Dispose();
    reached.Dispose();
    return end;
}

void BM_LevelLoads(benchmark::State& state) {
    const char* drawText = std::getenv("VORTANE_BENCH_DRAW");
    const bool draw = drawText && *drawText;
    engine::Random::InitState(16);
    bench_game::GameRun game(draw);
    if (!game.StartUpOrSkip(state)) return;
    std::mt19937 random(1616);
    std::uniform_int_distribution<int> playFrames(60, 600);
    long referenceBytes = 0, lastBytes = 0;
    std::size_t referenceHeap = 0, lastHeap = 0;
    int retries = 0, nexts = 0, drops = 0, goals = 0;
    for (auto _ : state) {
        for (int load = 1; load < kLoads; ++load) {
            const End end = PlayRandomly(game, random, playFrames(random));
            auto bus = game.SceneContainer()->Resolve<engine::SignalBus>();
            // The first loads go through every level once, so that the reference has met all the content.
            const bool warming = load < kReferenceLoad;
            const bool next = warming || (end == End::None ? random() % 2 == 0 : end == End::Goal);
            if (warming) bus->Fire(Vortane::LoadNextLevelSignal{});
            else if (end == End::Drop) bus->Fire(Vortane::UIRetrySignal{});
            else if (end == End::Goal) bus->Fire(Vortane::UIGoToNextLevelSignal{});
            else if (next) bus->Fire(Vortane::LoadNextLevelSignal{});
            else bus->Fire(Vortane::RetryLevelSignal{});
            ++(next ? nexts : retries);
            drops += end == End::Drop, goals += end == End::Goal;
            if (!game.FramesUntilLoads(load + 1)) {
                state.SkipWithError("a level did not load");
                return;
            }
            for (int i = 0; i < 10; ++i) game.Frame(); // the old scene's objects are freed
            if (load + 1 == kReferenceLoad) {
                referenceBytes = bench_game::ResidentBytes();
                referenceHeap = bench_game::HeapInUseBytes();
            }
            if ((load + 1) % 25 == 0) std::printf("resident after load %d: %.1f MB\n", load + 1, bench_game::ResidentBytes() / (1024.0 * 1024.0));
        }
        lastBytes = bench_game::ResidentBytes();
        lastHeap = bench_game::HeapInUseBytes();
    }
    const double mb = 1024.0 * 1024.0;
    state.counters["loads"] = game.gameLoads;
    state.counters["retries"] = retries;
    state.counters["next_levels"] = nexts;
    state.counters["rss_load10_mb"] = static_cast<double>(referenceBytes) / mb;
    state.counters["rss_load100_mb"] = static_cast<double>(lastBytes) / mb;
    state.counters["growth_per_load_kb"] = static_cast<double>(lastBytes - referenceBytes) / 1024.0 / (kLoads - kReferenceLoad);
    state.counters["heap_load10_mb"] = static_cast<double>(referenceHeap) / mb;
    state.counters["heap_load100_mb"] = static_cast<double>(lastHeap) / mb;
    state.counters["heap_growth_per_load_kb"] =
        (static_cast<double>(lastHeap) - static_cast<double>(referenceHeap)) / 1024.0 / (kLoads - kReferenceLoad);
    state.counters["ratio_to_load10"] = referenceBytes > 0 ? static_cast<double>(lastBytes) / static_cast<double>(referenceBytes) : 0.0;
    std::printf("%s", draw ? "drawing: offscreen, rasterised\n" : "drawing: none (VORTANE_BENCH_DRAW=1 draws)\n");
    std::printf("%d level loads (%d retries, %d next levels; %d drops, %d goals): resident %.1f MB after load %d, "
                "%.1f MB after load %d (ratio %.3f, %.1f KB per load); heap in use %.2f MB, then %.2f MB (%.1f KB per load)\n",
                game.gameLoads, retries, nexts, drops, goals, static_cast<double>(referenceBytes) / mb, kReferenceLoad,
                static_cast<double>(lastBytes) / mb, kLoads,
                referenceBytes > 0 ? static_cast<double>(lastBytes) / static_cast<double>(referenceBytes) : 0.0,
                static_cast<double>(lastBytes - referenceBytes) / 1024.0 / (kLoads - kReferenceLoad),
                static_cast<double>(referenceHeap) / mb, static_cast<double>(lastHeap) / mb,
                (static_cast<double>(lastHeap) - static_cast<double>(referenceHeap)) / 1024.0 / (kLoads - kReferenceLoad));
}
BENCHMARK(BM_LevelLoads)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
