#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "Engine/Core/BehaviourScheduler.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Core/FrameLoop.h"
#include "Engine/Core/FramePhase.h"
#include "Engine/Core/GameThreadQueue.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/InputState.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneLoadRequest.h"
#include "Engine/Core/SceneLoading.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TimeState.h"

namespace engine {

class Behaviour;
class PlayerPrefs;

/// Where a runtime keeps its files and what it reports about the application.
struct RuntimeOptions {
    /// Root of the authored assets (default: $VORTANE_ASSETS, else ./assets).
    std::filesystem::path assetsPath;
    /// The user's data folder: preferences and save data (default: $XDG_DATA_HOME/vortane or
    /// ~/.local/share/vortane).
    std::filesystem::path persistentDataPath;
    /// Cache folder (default: a "cache" folder beside the data).
    std::filesystem::path temporaryCachePath;
    std::string identifier = "com.vortane.runner";
    std::string version = "1.0.0";
    std::string systemLanguage = "English";
    int screenWidth = 1080;
    int screenHeight = 1920;
};

/// One run of the engine: scenes, the frame loop and its phases, time, input and the queues that
/// feed the game thread. Exactly one runtime is current at a time (the last one constructed);
/// the static facades (Time, Input, SceneManager, PlayerPrefs, Application) reach it.
/// Everything runs on the thread that constructed it (the game thread) unless stated otherwise.
///
/// It composes its parts, each found by name: FrameLoop (the phases, posted actions and phase
/// handlers), BehaviourScheduler (update list, pending starts, destruction), SceneLoading (scene
/// registry, the waiting load, load hooks), FrameClock (time) and InputState (input); it keeps
/// the application state itself (options, pause and quit, frame rate, preferences).
class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The current runtime; throws InvalidOperationException when none exists.
    static Runtime& Current();
    /// The current runtime, or null.
    static Runtime* TryCurrent() noexcept;

    /// Runs one frame whose real length is `unscaledDeltaSeconds` (through every FramePhase).
    void Step(float unscaledDeltaSeconds) { _loop.Step(unscaledDeltaSeconds); }
    /// Runs `frames` frames of `unscaledDeltaSeconds` each.
    void StepFrames(int frames, float unscaledDeltaSeconds = 1.0f / 60.0f);
    /// The phase running now (FramePhase::SceneLoad between frames).
    FramePhase currentPhase() const noexcept { return _loop.currentPhase(); }
    /// Whether a frame is running (false between two Step calls).
    bool inFrame() const noexcept { return _loop.inFrame(); }
    /// The number of the next frame to begin: time().frameCount between frames, one more during one.
    long nextFrameNumber() const noexcept { return _clock.state().frameCount + (inFrame() ? 1 : 0); }
    /// Whether the caller is on the game thread.
    bool IsGameThread() const noexcept { return std::this_thread::get_id() == _gameThread; }

    // --- scenes (SceneLoading) -----------------------------------------------------------------
    using SceneBuilder = SceneLoading::SceneBuilder;
    /// Registers the scene `name`: `builder` fills a fresh scene each time it loads.
    void RegisterScene(const std::string& name, SceneBuilder builder) { _scenes.Register(name, std::move(builder)); }
    /// Whether a scene named `name` is registered.
    bool HasScene(const std::string& name) const { return _scenes.Has(name); }
    /// Asks for `name` to replace every loaded scene (single mode) in this frame's scene-load phase.
    /// An unknown name logs an error and changes nothing.
    void LoadScene(const std::string& name) { LoadScene(std::make_shared<SceneLoadRequest>(name)); }
    /// Asks for the load `load` in this frame's scene-load phase; a load still waiting is replaced
    /// and told so. An unknown scene logs an error and changes nothing; a null `load` throws
    /// ArgumentException("load").
    void LoadScene(std::shared_ptr<SceneLoadRequest> load) { _scenes.Request(std::move(load)); }
    /// Loads `name` at once (start-up and tests); runs the before-first-scene hooks on the first load.
    void LoadSceneNow(const std::string& name) { _scenes.LoadNow(std::make_shared<SceneLoadRequest>(name)); }
    /// Registers a hook run once, before the first scene loads, in registration order.
    void AddBeforeFirstSceneLoad(std::function<void()> hook) { _scenes.AddBeforeFirstLoad(std::move(hook)); }
    /// Registers a callback run after each scene load with the new scene; returns an id.
    int AddSceneLoaded(std::function<void(Scene&)> callback) { return _scenes.AddLoaded(std::move(callback)); }
    void RemoveSceneLoaded(int id) { _scenes.RemoveLoaded(id); }
    /// The active scene (an empty, unnamed scene before the first load).
    Scene& activeScene() noexcept { return _scenes.active(); }
    /// The scene of objects that persist across loads.
    Scene& persistentScene() noexcept { return _scenes.persistent(); }
    /// Moves the root object `object` into the persistent scene (a child logs a warning and stays).
    void DontDestroyOnLoad(SceneObject& object) { _scenes.DontDestroyOnLoad(object); }
    /// The scene part, to read: the waiting load and the one being carried out (the injection
    /// layer reads which load built a scene).
    const SceneLoading& sceneLoading() const noexcept { return _scenes; }

    // --- time, input, application ----------------------------------------------------------------
    TimeState& time() noexcept { return _clock.state(); }
    InputState& input() noexcept { return _input; }
    const RuntimeOptions& options() const noexcept { return _options; }
    /// Target frame rate (-1: platform default); the desktop loop paces frames by it.
    int targetFrameRate() const noexcept { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    /// Vertical sync count (0: off).
    int vSyncCount() const noexcept { return _vSyncCount; }
    void SetVSyncCount(int count) { _vSyncCount = count; }
    /// Pauses (true) or resumes the application: every active behaviour gets OnApplicationPause.
    void SetApplicationPaused(bool paused);
    /// Whether the application is paused.
    bool applicationPaused() const noexcept { return _paused; }
    /// Tells every active behaviour OnApplicationQuit and marks the runtime as quitting.
    void Quit();
    /// Whether Quit() has been called.
    bool quitRequested() const noexcept { return _quitRequested; }
    /// The preference store of this runtime (file in persistentDataPath).
    PlayerPrefs& prefs();

    // --- queues (FrameLoop) ----------------------------------------------------------------------
    /// Runs `action` once, at the next occurrence of `phase` (after that phase's behaviours; if
    /// posted while `phase` runs its actions, in the next frame). Game thread.
    void Post(FramePhase phase, std::function<void()> action) { _loop.Post(phase, std::move(action)); }
    /// Runs `action` on the game thread in the update phase of the next frame that starts its
    /// queue after this call. Any thread.
    void PostToGameThread(std::function<void()> action) { _gameQueue->Post(std::move(action)); }
    /// The queue behind PostToGameThread; keep it (not the runtime) to post from another thread.
    const std::shared_ptr<GameThreadQueue>& gameThreadQueue() const noexcept { return _gameQueue; }
    /// The id of the game thread.
    std::thread::id gameThreadId() const noexcept { return _gameThread; }
    /// Registers `handler` to run every frame in `phase` (after the behaviours), from the next run
    /// of `phase` on (a handler added while `phase` runs starts in the next one); returns an id.
    int AddPhaseHandler(FramePhase phase, std::function<void()> handler) {
        return _loop.AddHandler(phase, std::move(handler));
    }
    /// Removes the handler `id` (safe from inside any handler; it does not run again).
    void RemovePhaseHandler(int id) { _loop.RemoveHandler(id); }

    // --- used by the object model (BehaviourScheduler) ------------------------------------------------
    /// Schedules `object` for destruction at scaled time now + delay.
    void ScheduleDestroy(Object& object, float delaySeconds) { _behaviours.ScheduleDestroy(object, delaySeconds); }
    /// Number of behaviours in the update list (benchmarks, tests).
    std::size_t behaviourCount() const noexcept { return _behaviours.count(); }

private:
    friend class SceneObject;
    friend class Behaviour;
    friend class Component;

    // The object model's way in: a behaviour became (in)active and enabled.
    void Register(Behaviour& behaviour) { _behaviours.Register(behaviour); }
    void Unregister(Behaviour& behaviour) { _behaviours.Unregister(behaviour); }

    RuntimeOptions _options;
    Runtime* _previous;
    std::thread::id _gameThread;
    int _targetFrameRate = -1;
    int _vSyncCount = 1;
    bool _paused = false;
    bool _quitRequested = false;

    std::shared_ptr<GameThreadQueue> _gameQueue = std::make_shared<GameThreadQueue>();
    FrameClock _clock;
    InputState _input;
    BehaviourScheduler _behaviours{_clock};
    SceneLoading _scenes{_behaviours, _clock};
    FrameLoop _loop{_clock, _input, _behaviours, _scenes, *_gameQueue};

    std::unique_ptr<PlayerPrefs> _prefs;
};

} // namespace engine
