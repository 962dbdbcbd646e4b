#include "App/DesktopApp.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "App/DesktopWindow.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#if __has_include("Game/Bootstrap.h")
#include "Game/Bootstrap.h"
#define VORTANE_HAS_GAME 1
#endif

namespace app {

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = std::string(name) + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            auto v = value("--frames");
            if (!v) return std::nullopt;
            try {
                options.frames = std::stoi(*v);
            } catch (...) {
                error = "--frames needs a whole number, not '" + *v + "'";
                return std::nullopt;
            }
            if (options.frames < 0) {
                error = "--frames cannot be negative";
                return std::nullopt;
            }
        } else if (arg == "--data") {
            auto v = value("--data");
            if (!v) return std::nullopt;
            options.dataPath = *v;
        } else if (arg == "--assets") {
            auto v = value("--assets");
            if (!v) return std::nullopt;
            options.assetsPath = *v;
        } else {
            error = "unknown option '" + arg + "' (options: --headless, --frames N, --data DIR, --assets DIR)";
            return std::nullopt;
        }
    }
    return options;
}

namespace {
constexpr const char* kFallbackScene = "Initialize";

void RegisterGame(engine::Runtime& runtime) {
#ifdef VORTANE_HAS_GAME
    Vortane::Bootstrap(runtime);
#else
    runtime.RegisterScene(kFallbackScene, [](engine::Scene&) {});
#endif
}

std::string StartScene() {
#ifdef VORTANE_HAS_GAME
    return Vortane::InitializeSceneName;
#else
    return kFallbackScene;
#endif
}
} // namespace

int Run(const Options& options) {
    engine::RuntimeOptions runtimeOptions;
    if (!options.dataPath.empty()) runtimeOptions.persistentDataPath = options.dataPath;
    if (!options.assetsPath.empty()) runtimeOptions.assetsPath = options.assetsPath;
    engine::Runtime runtime(runtimeOptions);
    // Headless runs stay silent; the window opens the audio device (or falls back to silence).
    if (!options.headless) engine::AudioSystem::Open();
    RegisterGame(runtime);

    std::unique_ptr<DesktopWindow> window;
    if (!options.headless) {
        try {
            window = std::make_unique<DesktopWindow>("Vortane", 540, 960);
            engine::Screen::SetSize(window->width(), window->height());
        } catch (const std::exception& e) {
            engine::Debug::LogError(e.what());
            std::fprintf(stderr, "Cannot open a window (%s); run with --headless to play without one.\n", e.what());
            return 1;
        }
    }

    runtime.LoadSceneNow(StartScene());
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (window && !window->PumpEvents(runtime)) break;
        if (runtime.quitRequested()) break;
        if (options.headless) {
            runtime.Step(1.0f / 60.0f);
            continue;
        }
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        runtime.Step(dt);
        window->ApplyVSync(runtime.vSyncCount());
        window->Present();
        int fps = runtime.targetFrameRate();
        if (fps > 0 && runtime.vSyncCount() == 0) {
            auto budget = std::chrono::duration<double>(1.0 / fps);
            auto spent = Clock::now() - now;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }
    runtime.Quit();
    engine::AudioSystem::Close();
    return 0;
}

} // namespace app
