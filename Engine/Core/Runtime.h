#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Core/FramePhase.h"
#include "Engine/Core/GameThreadQueue.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/Time.h"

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
    void Step(float unscaledDeltaSeconds);
    /// Runs `frames` frames of `unscaledDeltaSeconds` each.
    void StepFrames(int frames, float unscaledDeltaSeconds = 1.0f / 60.0f);
    /// The phase running now (FramePhase::SceneLoad between frames).
    FramePhase currentPhase() const noexcept { return _phase; }
    /// Whether a frame is running (false between two Step calls).
    bool inFrame() const noexcept { return _inFrame; }
    /// The number of the next frame to begin: time().frameCount between frames, one more during one.
    long nextFrameNumber() const noexcept { return _time.frameCount + (_inFrame ? 1 : 0); }
    /// Whether the caller is on the game thread.
    bool IsGameThread() const noexcept { return std::this_thread::get_id() == _gameThread; }

    // --- scenes --------------------------------------------------------------------------------
    using SceneBuilder = std::function<void(Scene&)>;
    /// Registers the scene `name`: `builder` fills a fresh scene each time it loads.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    /// Whether a scene named `name` is registered.
    bool HasScene(const std::string& name) const { return _sceneBuilders.count(name) != 0; }
    /// Asks for `name` to replace every loaded scene (single mode) in this frame's scene-load phase.
    /// An unknown name logs an error and changes nothing.
    void LoadScene(const std::string& name);
    /// Loads `name` at once (start-up and tests); runs the before-first-scene hooks on the first load.
    void LoadSceneNow(const std::string& name);
    /// Registers a hook run once, before the first scene loads, in registration order.
    void AddBeforeFirstSceneLoad(std::function<void()> hook);
    /// Registers a callback run after each scene load with the new scene; returns an id.
    int AddSceneLoaded(std::function<void(Scene&)> callback);
    void RemoveSceneLoaded(int id);
    /// The active scene (an empty, unnamed scene before the first load).
    Scene& activeScene() noexcept { return *_activeScene; }
    /// The scene of objects that persist across loads.
    Scene& persistentScene() noexcept { return *_persistentScene; }
    /// Moves the root object `object` into the persistent scene (a child logs a warning and stays).
    void DontDestroyOnLoad(SceneObject& object);

    // --- time, input, application ----------------------------------------------------------------
    TimeState& time() noexcept { return _time; }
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

    // --- queues ----------------------------------------------------------------------------------
    /// Runs `action` once, at the next occurrence of `phase` (after that phase's behaviours; if
    /// posted while `phase` runs its actions, in the next frame). Game thread.
    void Post(FramePhase phase, std::function<void()> action);
    /// Runs `action` on the game thread in the update phase of the next frame that starts its
    /// queue after this call. Any thread.
    void PostToGameThread(std::function<void()> action);
    /// The queue behind PostToGameThread; keep it (not the runtime) to post from another thread.
    const std::shared_ptr<GameThreadQueue>& gameThreadQueue() const noexcept { return _gameQueue; }
    /// The id of the game thread.
    std::thread::id gameThreadId() const noexcept { return _gameThread; }
    /// Registers `handler` to run every frame in `phase` (after the behaviours); returns an id.
    int AddPhaseHandler(FramePhase phase, std::function<void()> handler);
    void RemovePhaseHandler(int id);

    // --- used by the object model ------------------------------------------------------------------
    /// Schedules `object` for destruction at scaled time now + delay.
    void ScheduleDestroy(Object& object, float delaySeconds);
    /// Number of behaviours in the update list (benchmarks, tests).
    std::size_t behaviourCount() const noexcept { return _behaviourCount; }

private:
    friend class SceneObject;
    friend class Behaviour;
    friend class Component;

    void RunPhase(FramePhase phase);
    void RunPostedActions(FramePhase phase);
    void RunPendingStarts();
    void RunDestruction();
    void RunSceneLoad();
    template <class F>
    void ForEachBehaviour(F&& f);
    template <class F>
    void ForEachActiveBehaviour(F&& f);
    void CompactBehaviours();

    void Register(Behaviour& behaviour);
    void Unregister(Behaviour& behaviour);
    void QueueStart(Behaviour& behaviour);
    /// Frees `object` now: OnDisable, destroy token, OnDestroy, free hooks, memory.
    void FreeObject(SceneObject& object);
    void FreeComponent(Component& component);
    void NotifyDestroying(SceneObject& object);
    void NotifyComponentDestroying(Component& component);
    void DoLoadScene(const std::string& name);

    RuntimeOptions _options;
    Runtime* _previous;
    std::thread::id _gameThread;
    FramePhase _phase = FramePhase::SceneLoad;
    bool _inFrame = false;
    TimeState _time;
    InputState _input;
    int _targetFrameRate = -1;
    int _vSyncCount = 1;
    bool _paused = false;
    bool _quitRequested = false;
    float _fixedAccumulator = 0.0f;

    std::unique_ptr<Scene> _activeScene;
    std::unique_ptr<Scene> _persistentScene;
    std::map<std::string, SceneBuilder> _sceneBuilders;
    std::string _pendingScene;
    bool _firstSceneLoaded = false;
    std::vector<std::function<void()>> _beforeFirstSceneLoad;
    std::map<int, std::function<void(Scene&)>> _sceneLoaded;

    std::vector<Behaviour*> _behaviours; // update order; null entries are removed between phases
    std::size_t _behaviourCount = 0;
    bool _behavioursDirty = false;
    std::vector<Handle<Behaviour>> _pendingStarts;

    struct PendingDestroy {
        Handle<Object> object;
        float dueTime;
    };
    std::vector<PendingDestroy> _pendingDestroys;

    std::array<std::vector<std::function<void()>>, kFramePhaseCount> _posted;
    struct PhaseHandler {
        int id;
        FramePhase phase;
        std::function<void()> handler;
    };
    std::vector<PhaseHandler> _phaseHandlers;
    int _nextId = 1;

    std::shared_ptr<GameThreadQueue> _gameQueue = std::make_shared<GameThreadQueue>();

    std::unique_ptr<PlayerPrefs> _prefs;
};

} // namespace engine
