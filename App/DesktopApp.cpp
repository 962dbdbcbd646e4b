/*
 * Runs the desktop program from start to exit code. Run finds the assets, loads the input script,
 * creates the runtime and its drawing target, opens the sound, loads the start scene and then
 * steps the runtime once per loop pass. Windowed frames take their time step from the clock and
 * are paced; headless frames use a fixed step and are drawn only when a screenshot is due. The
 * frame counter ties it together: it selects the scripted input, the screenshots and the end of
 * the run. Failures before the loop are logged and return 1.
 */
#include "App/DesktopApp.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <thread>

#include "App/InputScript.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Errors/Exceptions.h"
#include "Engine/Render/GameWindow.h"
#include "Engine/Render/GraphicsContextException.h"
#include "Engine/Render/OffscreenContext.h"
#include "Engine/Render/SceneRenderer.h"
#include "Engine/Render/ScreenScaling.h"
#include "Engine/Render/UI/UiRenderer.h"
#include "Foundation/Tests/PlayableDirectorPlayerTesterScene.h"
#include "Game/Bootstrap.h"

namespace app {
namespace {
namespace fs = std::filesystem;

// Follows the link to the running executable, so the result does not depend on the folder the
// program was started from. If the link cannot be read, the current folder stands in.
fs::path ProgramFolder() {
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path(error) : exe.parent_path();
}

bool HoldsAssets(const fs::path& folder) {
    // The error_code overload makes a missing or unreadable folder answer false instead of
    // throwing.
    std::error_code error;
    return fs::is_directory(folder / "Resources", error);
}

/// Prints the engine log: information lines unless quiet, warnings and errors always.
class LogPrinter {
public:
    // The sink id is kept so that the destructor can remove the sink, which also happens on Run's
    // early returns.
    explicit LogPrinter(bool quiet)
        : _sink(engine::Debug::AddSink([quiet](const engine::LogEntry& entry) {
              if (quiet && entry.level == engine::LogLevel::Info) return;
              const char* prefix = entry.level == engine::LogLevel::Info      ? "[info] "
                                   : entry.level == engine::LogLevel::Warning ? "[warning] "
                                                                               : "[error] ";
              std::fprintf(stderr, "%s%s\n", prefix, entry.message.c_str());
          })) {}
    ~LogPrinter() { engine::Debug::RemoveSink(_sink); }

private:
    int _sink;
};

// SDL's ALSA back end lets the sound library print its own errors when there is no sound card.
// Without a sound server or a card, choose a back end that fails quietly, so that the engine's
// single "Audio is silent" warning is all that shows.
void ChooseAudioDriver() {
    // A driver the user has chosen wins; an empty value counts as not chosen.
    if (const char* chosen = std::getenv("SDL_AUDIODRIVER"); chosen && *chosen) return;
    std::error_code error;
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    // A sound server is recognised by its socket in the runtime folder. Without XDG_RUNTIME_DIR
    // there is nowhere to look, so none is assumed.
    const bool server = runtimeDir && (fs::exists(fs::path(runtimeDir) / "pulse" / "native", error) ||
                                       fs::exists(fs::path(runtimeDir) / "pipewire-0", error));
    bool card = false;
    // Only entries beginning with "pcm", such as "pcmC0D0p", count as a card. The folder can exist
    // with just timer or sequencer devices in it.
    if (fs::is_directory("/dev/snd", error))
        for (const auto& entry : fs::directory_iterator("/dev/snd", error))
            if (entry.path().filename().string().rfind("pcm", 0) == 0) card = true;
    // This must happen before the audio system opens. The overwrite flag matters for a variable
    // that is set but empty, which gets past the first test.
    if (!server && !card) setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
}

bool SceneStarted(engine::Runtime& runtime) {
    // A scene whose context failed keeps every root inactive (and says so in the log).
    const auto& roots = runtime.activeScene().roots();
    // A scene without roots counts as started; otherwise one active root is enough.
    if (roots.empty()) return true;
    for (const auto& root : roots)
        if (root->activeSelf()) return true;
    return false;
}

// Exceptions end here, so a failed screenshot is logged and reported as false without stopping the
// frame loop.
bool Save(engine::GraphicsContext& context, const std::string& file) {
    try {
        std::error_code error;
        const fs::path path(file);
        if (path.has_parent_path()) fs::create_directories(path.parent_path(), error);
        context.ReadPixels()->SavePng(path);
        engine::Debug::Log("Screenshot written to " + file);
        return true;
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Screenshot not written: ") + e.what());
        return false;
    }
}
} // namespace

fs::path FindAssets(const fs::path& programFolder) {
    // The first match wins. For a program in /src/build/App the second candidate is
    // /src/build/App/../../assets, which weakly_canonical shortens to /src/assets when no links
    // are involved.
    for (const fs::path& candidate : {programFolder / "assets", programFolder / ".." / ".." / "assets",
                                      programFolder / ".." / "share" / "vortane" / "assets", fs::current_path() / "assets"}) {
        if (HoldsAssets(candidate)) return fs::weakly_canonical(candidate);
    }
    return {};
}

int Run(const Options& options) {
    // Created first, so that the failures logged below reach stderr.
    LogPrinter printer(options.quiet);
    auto fail = [](const std::string& message) {
        engine::Debug::LogError(message);
        return 1;
    };

    // Where the content is: the option, then VORTANE_ASSETS, then beside the program.
    fs::path assets = options.assetsPath;
    // Only an empty option leads to the variable, and only an unset or empty variable leads to the
    // search.
    if (assets.empty()) {
        if (const char* env = std::getenv("VORTANE_ASSETS"); env && *env) assets = env;
        else assets = FindAssets(ProgramFolder());
    }
    // Tests the folder whichever way it was chosen. A wrong --assets folder therefore ends the run
    // and does not fall back to the search.
    if (assets.empty() || !HoldsAssets(assets))
        return fail("No assets folder at '" + assets.string() +
                    "' (it must hold Resources/); pass --assets DIR or set VORTANE_ASSETS");

    // Loaded before the runtime and the window exist, so a bad script fails without opening
    // anything.
    std::optional<InputScript> script;
    if (!options.inputPath.empty()) {
        try {
            script = InputScript::Load(options.inputPath);
        } catch (const std::exception& e) {
            return fail(std::string("Input script not loaded: ") + e.what());
        }
    }

    engine::RuntimeOptions runtimeOptions;
    if (!options.dataPath.empty()) runtimeOptions.persistentDataPath = options.dataPath;
    runtimeOptions.assetsPath = assets;
    runtimeOptions.screenWidth = options.width;
    runtimeOptions.screenHeight = options.height;
    engine::Runtime runtime(runtimeOptions);
    engine::Debug::Log("Vortane " + runtimeOptions.version + " starting: assets " + assets.string());

    // Drawing: the window, or offscreen only when a headless run is asked for screenshots.
    std::unique_ptr<engine::GameWindow> window;
    std::unique_ptr<engine::OffscreenContext> offscreen;
    std::unique_ptr<engine::SceneRenderer> renderer;
    std::unique_ptr<engine::UiRenderer> ui;
    const bool wantsPictures = !options.screenshot.empty() || !options.screenshotsAt.empty();
    try {
        if (!options.headless) {
            window = std::make_unique<engine::GameWindow>("Vortane", options.width, options.height);
            // Fits to the size the window reports, which need not be the size asked for.
            engine::ScreenScaling::Fit(window->width(), window->height());
            renderer = std::make_unique<engine::SceneRenderer>(*window);
            engine::Debug::Log("Window open: " + std::to_string(window->width()) + "x" + std::to_string(window->height()) + " pixels");
        } else if (wantsPictures) {
            offscreen = std::make_unique<engine::OffscreenContext>(options.width, options.height);
            engine::ScreenScaling::Fit(options.width, options.height);
            renderer = std::make_unique<engine::SceneRenderer>(*offscreen);
        } else {
            engine::ScreenScaling::Fit(options.width, options.height);
        }
        if (renderer) ui = std::make_unique<engine::UiRenderer>(*renderer);
    } catch (const engine::GraphicsContextException& e) {
        return fail(e.what());
    }
    // Null when neither target exists. The renderer is null in just that case too, so testing the
    // renderer is enough before using the context.
    engine::GraphicsContext* context = window ? static_cast<engine::GraphicsContext*>(window.get()) : offscreen.get();

    // The sound device comes with the window; headless runs stay silent.
    if (window) {
        ChooseAudioDriver();
        engine::AudioSystem::Open();
    } else {
        engine::AudioSystem::OpenSilent();
    }

    // Groups the requests by frame; several files asked for the same frame are written in the
    // order given.
    std::map<int, std::vector<std::string>> shots;
    for (const auto& request : options.screenshotsAt) shots[request.frame].push_back(request.file);
    int frame = 0;
    bool screenshotsOk = true;
    if (renderer) {
        // The handler reads the loop's frame counter by reference, so it has to run within Step,
        // before the counter moves on.
        runtime.AddPhaseHandler(engine::FramePhase::Render, [&] {
            auto due = shots.find(frame);
            if (window || due != shots.end()) renderer->Render();
            // Save stands first in the condition so that it still runs after an earlier failure;
            // the flag stays false once one has failed.
            if (due != shots.end())
                for (const auto& file : due->second) screenshotsOk = Save(*context, file) && screenshotsOk;
        });
    }
    // Added before the start scene is loaded, so that the first load is logged as well.
    runtime.AddSceneLoaded([](engine::Scene& scene) { engine::Debug::Log("Scene '" + scene.name() + "' loaded"); });

    // Registration has to precede the HasScene test below.
    Vortane::Bootstrap(runtime);
    Vortane::Tests::PlayableDirectorPlayerTesterScene::Register(runtime);
    const std::string startScene = options.scene.empty() ? Vortane::InitializeSceneName : options.scene;
    if (!runtime.HasScene(startScene)) {
        // The sound is open by now, so each failure return from here on closes it first.
        engine::AudioSystem::Close();
        return fail("There is no scene named '" + startScene + "'");
    }
    try {
        runtime.LoadSceneNow(startScene);
    } catch (const std::exception& e) {
        engine::AudioSystem::Close();
        return fail("Scene '" + startScene + "' could not start: " + e.what());
    }
    // A scene can load without an exception and still not have started, hence this separate test.
    if (!SceneStarted(runtime)) {
        engine::AudioSystem::Close();
        return fail("The game cannot start: its start-up scene '" + startScene + "' did not start (see the error above)");
    }

    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    auto last = began;
    auto titleShown = began;
    double frameSeconds = 1.0 / 60.0;
    double workSeconds = 0.0;
    // A negative frame limit runs until the window closes or the runtime asks to quit; a limit of
    // 0 runs no frame.
    for (; options.frames < 0 || frame < options.frames; ++frame) {
        if (window && !window->PumpEvents(runtime)) break;
        if (runtime.quitRequested()) break;
        // Applied after the window's events and before Step, so the frame sees the scripted input
        // and a scripted pointer position replaces the mouse's.
        if (script) script->Apply(frame, runtime.input());
        if (!window) {
            // The fixed step makes game time depend on the frame count alone: 600 frames are 10
            // seconds of game time, however fast they run. There is no pacing either.
            runtime.Step(1.0f / 60.0f);
            continue;
        }
        const auto start = Clock::now();
        // Measured from start to start, so it includes the previous frame's presenting and
        // sleeping. The first step is close to zero.
        const float dt = std::chrono::duration<float>(start - last).count();
        last = start;
        runtime.Step(dt);
        window->ApplyVSync(runtime.vSyncCount());
        window->Present();
        // Frame pacing: the target frame rate when vertical sync is off (the start-up sets 60).
        const int fps = runtime.targetFrameRate();
        const auto spent = Clock::now() - start;
        if (fps > 0 && runtime.vSyncCount() == 0) {
            const auto budget = std::chrono::duration<double>(1.0 / fps);
            // At 60 frames per second the budget is about 16.7 ms; a frame that took 5 ms sleeps
            // for about 11.7 ms. One over budget does not sleep.
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
        // Both figures are running averages that take a tenth of each new value: at a steady 10
        // ms, a single 20 ms frame moves the average to 11 ms.
        if (options.showFps) {
            // The work of a frame (update and drawing) and the pace the frames come at.
            workSeconds = 0.9 * workSeconds + 0.1 * std::chrono::duration<double>(spent).count();
            frameSeconds = 0.9 * frameSeconds + 0.1 * std::chrono::duration<double>(Clock::now() - start).count();
            // Limits title updates to about two a second, which keeps the numbers readable.
            if (Clock::now() - titleShown > std::chrono::milliseconds(500)) {
                char title[128];
                std::snprintf(title, sizeof title, "Vortane - frame %.1f ms, %.0f fps", workSeconds * 1000.0, 1.0 / frameSeconds);
                window->SetTitle(title);
                titleShown = Clock::now();
            }
        }
    }
    if (!options.screenshot.empty() && renderer) {
        if (!window) renderer->Render(); // headless frames are drawn only when asked for
        screenshotsOk = Save(*context, options.screenshot) && screenshotsOk;
    }
    // The frame test prevents a division by zero. The line is printed directly, so quiet mode does
    // not hide it.
    if (options.showFps && frame > 0) {
        const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
        char line[128];
        std::snprintf(line, sizeof line, "%d frames in %.2f s: %.2f ms per frame", frame, seconds, seconds * 1000.0 / frame);
        std::fprintf(stderr, "%s\n", line);
    }
    // The runtime quits first, then the UI goes before the renderer it was built on. The window or
    // offscreen context outlives both, as it is destroyed on return.
    runtime.Quit();
    ui.reset();
    renderer.reset();
    engine::AudioSystem::Close();
    // A failed screenshot does not cut the run short, but it does turn the exit code into 1.
    return screenshotsOk ? 0 : 1;
}

} // namespace app
