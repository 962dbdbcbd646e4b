#pragma once
// The game as the desktop program runs it headless, for the level benchmarks: its runtime over a
// fresh data folder, the real start-up (consent, the service kit over the simulated device, the
// start-up scene) up to the game scene, and optionally an offscreen renderer with the UI pass that
// draws every frame, as a window would. One per process: the service kit's managers are
// process-wide and start once.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <malloc.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Scene.h"
#include "Engine/Inject/DiContainer.h"
#include "Engine/Inject/SceneContext.h"
#include "Engine/Render/OffscreenContext.h"
#include "Engine/Render/SceneRenderer.h"
#include "Engine/Render/ScreenScaling.h"
#include "Engine/Render/UI/UiRenderer.h"
#include "Game/Bootstrap.h"

namespace bench_game {

constexpr float kDt = 1.0f / 60.0f;
constexpr double kBudgetMs = 1000.0 / 60.0;

/// The repository's assets, unless VORTANE_ASSETS names others.
inline std::filesystem::path AssetsPath() {
    if (const char* env = std::getenv("VORTANE_ASSETS"); env && *env) return env;
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
}

/// Resident memory of this process in bytes (Linux), 0 when unknown.
inline long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * sysconf(_SC_PAGESIZE);
}

/// Makes the offscreen drawing of this process submit everything and rasterise nothing (the GL
/// driver's no-op mode), unless VORTANE_BENCH_RASTERISE is set: on a machine without a GPU the
/// software rasteriser shades every vertex on the calling thread, which on a phone is the GPU's
/// work, not the game thread's. Call before the first context is made; answers whether it applies.
inline bool DrawWithoutRasterising() {
    if (const char* raster = std::getenv("VORTANE_BENCH_RASTERISE"); raster && *raster) return false;
    setenv("GALLIUM_NOOP", "true", 1);
    return true;
}

/// Bytes the allocator holds for live allocations (every arena), which, unlike resident memory,
/// no freed-but-kept page counts in.
inline std::size_t HeapInUseBytes() { return mallinfo2().uordblks + mallinfo2().hblkhd; }

class GameRun {
public:
    /// Starts the program's runtime; with `draw`, an offscreen context of `width` x `height` pixels
    /// and the renderers (StartUpOrSkip says when no context could be made).
    explicit GameRun(bool draw, int width = 540, int height = 960) {
        _data = std::filesystem::temp_directory_path() / ("vortane-bench-" + std::to_string(getpid()));
        std::filesystem::remove_all(_data);
        engine::RuntimeOptions options;
        options.assetsPath = AssetsPath();
        options.persistentDataPath = _data;
        options.temporaryCachePath = _data / "cache";
        options.screenWidth = width;
        options.screenHeight = height;
        runtime = std::make_unique<engine::Runtime>(options);
        engine::ScreenScaling::Fit(width, height);
        if (draw) {
            try {
                context = std::make_unique<engine::OffscreenContext>(width, height);
                renderer = std::make_unique<engine::SceneRenderer>(*context);
                ui = std::make_unique<engine::UiRenderer>(*renderer);
                runtime->AddPhaseHandler(engine::FramePhase::Render, [this] { renderer->Render(); });
            } catch (const std::exception& e) {
                _skip = e.what();
            }
        }
        engine::AudioSystem::OpenSilent();
        runtime->AddSceneLoaded([this](engine::Scene& scene) {
            if (scene.name() != "Game") return;
            ++gameLoads;
            lastGameLoad = std::chrono::steady_clock::now();
        });
        Vortane::Bootstrap(*runtime);
    }
    ~GameRun() {
        runtime->Quit();
        ui.reset();
        renderer.reset();
        runtime.reset();
        context.reset();
        engine::AudioSystem::Close();
        std::error_code error;
        std::filesystem::remove_all(_data, error);
    }

    /// Loads the start-up scene and steps until the game scene has loaded, giving the simulated
    /// SDK's thread real time between frames; false when it has not within `seconds`.
    bool StartUp(double seconds = 30.0) {
        runtime->LoadSceneNow(Vortane::InitializeSceneName);
        return FramesUntilLoads(1, seconds);
    }

    /// StartUp, or else `state` skipped with the reason (no offscreen context, or no game scene).
    bool StartUpOrSkip(benchmark::State& state) {
        if (!_skip.empty()) {
            state.SkipWithError(_skip.c_str());
            return false;
        }
        if (!StartUp()) {
            state.SkipWithError("the game scene did not load");
            return false;
        }
        return true;
    }

    /// Steps until the game scene has loaded `count` times in all; false after `seconds`.
    bool FramesUntilLoads(int count, double seconds = 30.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (gameLoads < count) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    /// One 60 Hz frame; the offscreen drawing is then waited for, so that the software
    /// rasteriser's own time is not counted as the game thread's in the next frame.
    void Frame() {
        runtime->Step(kDt);
        Finish();
    }
    /// Waits for the drawing of the frames so far (nothing when not drawing).
    void Finish() {
        if (context) context->Finish();
    }

    /// The game scene's container (null before it has loaded).
    std::shared_ptr<engine::DiContainer> SceneContainer() {
        auto contexts = runtime->activeScene().FindObjectsOfType<engine::SceneContext>(true);
        return contexts.empty() ? nullptr : contexts.front()->container();
    }

    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<engine::OffscreenContext> context;
    std::unique_ptr<engine::SceneRenderer> renderer;
    std::unique_ptr<engine::UiRenderer> ui;
    /// Game scene loads so far, and when the last one happened.
    int gameLoads = 0;
    std::chrono::steady_clock::time_point lastGameLoad;

private:
    std::filesystem::path _data;
    std::string _skip;
};

} // namespace bench_game
