// How long the game takes to start and to load a level.
// BM_ProcessStart: the desktop program, headless, from its spawn until it logs that the game scene
// of level 1 has loaded (the next frame is the level's first), over a fresh data folder each run:
// consent, the service kit over the simulated device, the start-up scene, the level. References,
// measured in the same run: the same program spawned with --help (loading it and its libraries,
// then leaving), and the spawn of a trivial program.
// BM_GameSceneLoad: in one process after the start-up, the load of the game scene for a retry of
// level 1, from the retry's signal until the scene has loaded and its context has run. Reference,
// measured in the same run: reading and building level 1's template alone.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/SceneTemplate.h"
#include "Engine/Inject/SignalBus.h"
#include "Game/RetryLevelSignal.h"
#include "GameRun.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 5;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

/// Spawns `args` with stderr and stdout into a pipe; milliseconds until a line containing `until`
/// arrives (then the program is stopped), or until it ends when `until` is empty; -1 on failure.
double SpawnMs(const std::vector<std::string>& args, const std::string& until) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1.0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const auto start = Clock::now();
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return -1.0;
    }
    double ms = -1.0;
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
        if (!until.empty() && text.find(until) != std::string::npos) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            kill(child, SIGTERM);
            break;
        }
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (until.empty() && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return ms;
}

void BM_ProcessStart(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string program = VORTANE_PROGRAM;
    const auto data = std::filesystem::temp_directory_path() / ("vortane-bench-start-" + std::to_string(getpid()));
    const std::string assets = bench_game::AssetsPath().string();
    std::vector<double> starts, helps, trivial;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            std::filesystem::remove_all(data);
            const double start = SpawnMs({program, "--headless", "--frames", "100000", "--assets", assets, "--data", data.string()},
                                         "Scene 'Game' loaded");
            if (start < 0.0) {
                state.SkipWithError("the program did not reach the game scene");
                return;
            }
            starts.push_back(start);
            helps.push_back(SpawnMs({program, "--help"}, ""));
            trivial.push_back(SpawnMs({"/bin/true"}, ""));
        }
    }
    std::filesystem::remove_all(data);
    const double startMs = Median(starts), helpMs = Median(helps), trivialMs = Median(trivial);
    state.counters["to_level1_ms"] = startMs;
    state.counters["help_ms"] = helpMs;
    state.counters["trivial_spawn_ms"] = trivialMs;
    state.counters["ratio_to_help"] = helpMs > 0.0 ? startMs / helpMs : 0.0;
    state.counters["ratio_to_trivial_spawn"] = trivialMs > 0.0 ? startMs / trivialMs : 0.0;
    std::printf("process start to level 1's game scene: %.1f ms (median of %d); the program with --help %.1f ms, "
                "a trivial spawn %.2f ms\n",
                startMs, kRuns, helpMs, trivialMs);
}
BENCHMARK(BM_ProcessStart)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GameSceneLoad(benchmark::State& state) {
    bench_game::GameRun game(false);
    if (!game.StartUpOrSkip(state)) return;
    for (int i = 0; i < 10; ++i) game.Frame();
    std::vector<double> loads;
    for (auto _ : state) {
        game.SceneContainer()->Resolve<engine::SignalBus>()->Fire(Vortane::RetryLevelSignal{});
        const auto start = Clock::now();
        if (!game.FramesUntilLoads(game.gameLoads + 1)) {
            state.SkipWithError("the retry did not load the game scene");
            return;
        }
        loads.push_back(std::chrono::duration<double, std::milli>(game.lastGameLoad - start).count());
        for (int i = 0; i < 10; ++i) game.Frame();
    }
    // Reference: level 1's template read and built, then freed.
    std::vector<double> templates;
    for (int i = 0; i < 20; ++i) {
        const auto start = Clock::now();
        auto* level = engine::SceneTemplate::Load("Levels/Level01")->Instantiate();
        templates.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        engine::Object::Destroy(level);
        game.Frame();
    }
    const double loadMs = Median(loads), templateMs = Median(templates);
    state.counters["scene_load_ms"] = loadMs;
    state.counters["level_template_ms"] = templateMs;
    state.counters["ratio_to_level_template"] = templateMs > 0.0 ? loadMs / templateMs : 0.0;
    std::printf("game scene load (retry of level 1): %.2f ms (median); level 1's template alone %.2f ms\n", loadMs, templateMs);
}
BENCHMARK(BM_GameSceneLoad)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
