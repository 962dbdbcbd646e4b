#include "Engine/Core/Runtime.h"

#include <algorithm>
#include <cstdlib>

#include "Engine/Core/Component.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/PlayerPrefs.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"

namespace engine {
namespace {
Runtime* g_current = nullptr;

std::filesystem::path DefaultDataPath() {
    if (const char* env = std::getenv("VORTANE_DATA")) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "vortane";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "vortane";
    return std::filesystem::temp_directory_path() / "vortane";
}

std::filesystem::path DefaultAssetsPath() {
    if (const char* env = std::getenv("VORTANE_ASSETS")) return env;
    return std::filesystem::current_path() / "assets";
}

template <class F>
void Guarded(const char* what, Component& component, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in ") + what + " of " + component.TypeName() + " on '" +
                        component.name() + "': " + e.what());
    }
}
} // namespace

Runtime::Runtime(RuntimeOptions options)
    : _options(std::move(options)), _previous(g_current), _gameThread(std::this_thread::get_id()) {
    if (_options.assetsPath.empty()) _options.assetsPath = DefaultAssetsPath();
    if (_options.persistentDataPath.empty()) _options.persistentDataPath = DefaultDataPath();
    if (_options.temporaryCachePath.empty()) _options.temporaryCachePath = _options.persistentDataPath / "cache";
    _activeScene = std::make_unique<Scene>("");
    _persistentScene = std::make_unique<Scene>("DontDestroyOnLoad");
    g_current = this;
}

Runtime::~Runtime() {
    // Work still away on other threads can no longer come back to this runtime.
    _gameQueue->Close();
    // Free every object with the full destruction sequence so that tokens and hooks run.
    for (Scene* scene : {_activeScene.get(), _persistentScene.get()}) {
        while (!scene->_roots.empty()) FreeObject(*scene->_roots.back());
    }
    g_current = _previous;
}

Runtime& Runtime::Current() {
    if (!g_current) throw InvalidOperationException("No engine Runtime exists; construct one first.");
    return *g_current;
}

Runtime* Runtime::TryCurrent() noexcept { return g_current; }

PlayerPrefs& Runtime::prefs() {
    if (!_prefs) _prefs = std::make_unique<PlayerPrefs>(_options.persistentDataPath / "prefs.json");
    return *_prefs;
}

// --- frame loop ------------------------------------------------------------------------------------

void Runtime::Step(float unscaledDeltaSeconds) {
    if (unscaledDeltaSeconds < 0) unscaledDeltaSeconds = 0;
    _time.unscaledDeltaTime = unscaledDeltaSeconds;
    _time.deltaTime = std::min(unscaledDeltaSeconds, _time.maximumDeltaTime) * _time.timeScale;
    _time.unscaledTime += unscaledDeltaSeconds;
    _time.time += _time.deltaTime;
    _time.timeSinceLevelLoad += _time.deltaTime;

    _inFrame = true;
    for (int p = 0; p < kFramePhaseCount; ++p) RunPhase(static_cast<FramePhase>(p));
    _phase = FramePhase::SceneLoad;
    ++_time.frameCount;
    _inFrame = false;
}

void Runtime::StepFrames(int frames, float unscaledDeltaSeconds) {
    for (int i = 0; i < frames; ++i) Step(unscaledDeltaSeconds);
}

template <class F>
void Runtime::ForEachBehaviour(F&& f) {
    // New behaviours join at the end and run from the next frame on (after their Start).
    const std::size_t count = _behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = _behaviours[i];
        if (!b || !b->_started) continue;
        f(*b);
    }
}

template <class F>
void Runtime::ForEachActiveBehaviour(F&& f) {
    // Application events reach every active and enabled behaviour, also one whose Start is pending.
    const std::size_t count = _behaviours.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Behaviour* b = _behaviours[i]) f(*b);
}

void Runtime::CompactBehaviours() {
    if (!_behavioursDirty) return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < _behaviours.size(); ++i) {
        if (Behaviour* b = _behaviours[i]) {
            b->_updateIndex = out;
            _behaviours[out++] = b;
        }
    }
    _behaviours.resize(out);
    _behavioursDirty = false;
}

void Runtime::RunPhase(FramePhase phase) {
    _phase = phase;
    auto handlers = [&] {
        for (std::size_t i = 0; i < _phaseHandlers.size(); ++i) {
            if (_phaseHandlers[i].phase != phase) continue;
            auto handler = _phaseHandlers[i].handler; // the handler may remove itself
            try {
                handler();
            } catch (const std::exception& e) {
                Debug::LogError(std::string("Exception in a frame phase handler: ") + e.what());
            }
        }
    };
    switch (phase) {
    case FramePhase::Input:
        _input.BeginFrame();
        handlers();
        RunPostedActions(phase);
        break;
    case FramePhase::EarlyUpdate:
        RunPendingStarts();
        ForEachBehaviour([](Behaviour& b) { Guarded("EarlyUpdate", b, [&] { b.EarlyUpdate(); }); });
        handlers();
        RunPostedActions(phase);
        break;
    case FramePhase::FixedUpdate: {
        _fixedAccumulator += _time.deltaTime;
        const float step = _time.fixedDeltaTime;
        int steps = 0;
        const float savedDelta = _time.deltaTime;
        while (step > 0 && _fixedAccumulator + 1e-6f >= step && steps < 16) {
            _fixedAccumulator -= step;
            ++steps;
            _time.inFixedStep = true;
            _time.deltaTime = step;
            _time.fixedTime += step;
            RunPendingStarts();
            ForEachBehaviour([](Behaviour& b) { Guarded("FixedUpdate", b, [&] { b.FixedUpdate(); }); });
            handlers();
            RunPostedActions(phase);
            _time.inFixedStep = false;
            _time.deltaTime = savedDelta;
        }
        if (_fixedAccumulator > step) _fixedAccumulator = 0; // drop what a long frame left over
        break;
    }
    case FramePhase::Update: {
        RunPendingStarts();
        ForEachBehaviour([](Behaviour& b) { Guarded("Update", b, [&] { b.Update(); }); });
        handlers();
        RunPostedActions(phase);
        for (auto& action : _gameQueue->Take()) {
            try {
                action();
            } catch (const std::exception& e) {
                Debug::LogError(std::string("Exception in a game-thread action: ") + e.what());
            }
        }
        break;
    }
    case FramePhase::Animation:
        handlers();
        RunPostedActions(phase);
        break;
    case FramePhase::LateUpdate:
        ForEachBehaviour([](Behaviour& b) { Guarded("LateUpdate", b, [&] { b.LateUpdate(); }); });
        handlers();
        RunPostedActions(phase);
        break;
    case FramePhase::Render:
    case FramePhase::EndOfFrame:
        handlers();
        RunPostedActions(phase);
        break;
    case FramePhase::Destruction:
        handlers();
        RunPostedActions(phase);
        RunDestruction();
        break;
    case FramePhase::SceneLoad:
        handlers();
        RunPostedActions(phase);
        RunSceneLoad();
        break;
    }
    CompactBehaviours();
}

void Runtime::RunPostedActions(FramePhase phase) {
    auto& slot = _posted[static_cast<int>(phase)];
    if (slot.empty()) return;
    std::vector<std::function<void()>> actions;
    actions.swap(slot);
    for (auto& action : actions) {
        try {
            action();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Exception in a posted action: ") + e.what());
        }
    }
}

void Runtime::RunPendingStarts() {
    while (!_pendingStarts.empty()) {
        std::vector<Handle<Behaviour>> pending;
        pending.swap(_pendingStarts);
        for (auto& handle : pending) {
            Behaviour* b = handle.get();
            if (!b || b->_started || !b->_registered) continue;
            b->_started = true;
            Guarded("Start", *b, [&] { b->Start(); });
        }
    }
}

// --- registration ------------------------------------------------------------------------------------

void Runtime::Register(Behaviour& behaviour) {
    if (behaviour._registered) return;
    behaviour._registered = true;
    behaviour._updateIndex = _behaviours.size();
    _behaviours.push_back(&behaviour);
    ++_behaviourCount;
    if (!behaviour._started) QueueStart(behaviour);
}

void Runtime::Unregister(Behaviour& behaviour) {
    if (!behaviour._registered) return;
    behaviour._registered = false;
    if (behaviour._updateIndex < _behaviours.size() && _behaviours[behaviour._updateIndex] == &behaviour)
        _behaviours[behaviour._updateIndex] = nullptr;
    _behavioursDirty = true;
    --_behaviourCount;
}

void Runtime::QueueStart(Behaviour& behaviour) { _pendingStarts.emplace_back(&behaviour); }

void Runtime::Post(FramePhase phase, std::function<void()> action) {
    _posted[static_cast<int>(phase)].push_back(std::move(action));
}

void Runtime::PostToGameThread(std::function<void()> action) { _gameQueue->Post(std::move(action)); }

int Runtime::AddPhaseHandler(FramePhase phase, std::function<void()> handler) {
    int id = _nextId++;
    _phaseHandlers.push_back({id, phase, std::move(handler)});
    return id;
}

void Runtime::RemovePhaseHandler(int id) {
    std::erase_if(_phaseHandlers, [id](const PhaseHandler& h) { return h.id == id; });
}

// --- destruction ---------------------------------------------------------------------------------------

void Runtime::ScheduleDestroy(Object& object, float delaySeconds) {
    if (dynamic_cast<Transform*>(&object)) {
        Debug::LogError("Destroying a Transform is not allowed; destroy its scene object instead ('" + object.name() + "').");
        return;
    }
    if (delaySeconds <= 0) object._destroyRequested = true;
    _pendingDestroys.push_back({Handle<Object>(&object), _time.time + std::max(0.0f, delaySeconds)});
}

void Runtime::RunDestruction() {
    // Destruction may schedule more (OnDestroy destroying others); loop until nothing is due.
    for (int guard = 0; guard < 64; ++guard) {
        std::vector<Handle<Object>> due;
        std::vector<PendingDestroy> keep;
        for (auto& pending : _pendingDestroys) {
            if (!pending.object) continue;
            if (pending.dueTime <= _time.time) due.push_back(pending.object);
            else keep.push_back(pending);
        }
        _pendingDestroys.swap(keep);
        if (due.empty()) return;
        for (auto& handle : due) {
            Object* object = handle.get();
            if (!object) continue; // freed with an ancestor already
            if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) FreeObject(*sceneObject);
            else if (auto* component = dynamic_cast<Component*>(object)) FreeComponent(*component);
        }
    }
}

void Runtime::NotifyComponentDestroying(Component& component) {
    component._destroyRequested = true;
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component); behaviour && behaviour->_registered) {
        Unregister(*behaviour);
        Guarded("OnDisable", component, [&] { behaviour->OnDisable(); });
    }
    if (component._destroySourceStorage) component._destroySourceStorage->Cancel();
    if (component._awoken) Guarded("OnDestroy", component, [&] { component.OnDestroy(); });
    component.RunFreeHooks();
}

void Runtime::NotifyDestroying(SceneObject& object) {
    object._destroyRequested = true;
    for (std::size_t i = 0; i < object._components.size(); ++i) NotifyComponentDestroying(*object._components[i]);
    for (std::size_t i = 0; i < object._children.size(); ++i) NotifyDestroying(*object._children[i]);
    object.RunFreeHooks();
}

void Runtime::FreeObject(SceneObject& object) {
    if (!object._control->object) return;
    NotifyDestroying(object);
    auto& siblings = object._parent ? object._parent->_children : object._scene->_roots;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == &object; });
    if (it == siblings.end()) return;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    siblings.erase(it);
    owned.reset();
}

void Runtime::FreeComponent(Component& component) {
    if (dynamic_cast<Transform*>(&component)) return;
    NotifyComponentDestroying(component);
    auto& components = component._sceneObject->_components;
    auto it = std::find_if(components.begin(), components.end(), [&](auto& p) { return p.get() == &component; });
    if (it == components.end()) return;
    std::unique_ptr<Component> owned = std::move(*it);
    components.erase(it);
    owned.reset();
}

// --- scenes -----------------------------------------------------------------------------------------------

void Runtime::RegisterScene(const std::string& name, SceneBuilder builder) { _sceneBuilders[name] = std::move(builder); }

void Runtime::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered.");
        return;
    }
    _pendingScene = name;
}

void Runtime::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered.");
        return;
    }
    DoLoadScene(name);
}

void Runtime::RunSceneLoad() {
    if (_pendingScene.empty()) return;
    std::string name = std::move(_pendingScene);
    _pendingScene.clear();
    DoLoadScene(name);
}

void Runtime::DoLoadScene(const std::string& name) {
    if (!_firstSceneLoaded) {
        _firstSceneLoaded = true;
        auto hooks = std::move(_beforeFirstSceneLoad);
        for (auto& hook : hooks) {
            try {
                hook();
            } catch (const std::exception& e) {
                Debug::LogError(std::string("Exception in a before-first-scene hook: ") + e.what());
            }
        }
    }
    // Single mode: the loaded scene goes with everything in it, then the new one is built.
    while (!_activeScene->_roots.empty()) FreeObject(*_activeScene->_roots.back());
    _activeScene = std::make_unique<Scene>(name);
    _time.timeSinceLevelLoad = 0;
    auto builder = _sceneBuilders.at(name);
    try {
        builder(*_activeScene);
    } catch (const std::exception& e) {
        Debug::LogError("Exception while building scene '" + name + "': " + e.what());
    }
    auto callbacks = _sceneLoaded;
    for (auto& [id, callback] : callbacks) {
        try {
            callback(*_activeScene);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Exception in a scene-loaded callback: ") + e.what());
        }
    }
}

void Runtime::AddBeforeFirstSceneLoad(std::function<void()> hook) {
    if (_firstSceneLoaded) {
        Debug::LogWarning("A before-first-scene hook was added after the first scene loaded; it will not run.");
        return;
    }
    _beforeFirstSceneLoad.push_back(std::move(hook));
}

int Runtime::AddSceneLoaded(std::function<void(Scene&)> callback) {
    int id = _nextId++;
    _sceneLoaded.emplace(id, std::move(callback));
    return id;
}

void Runtime::RemoveSceneLoaded(int id) { _sceneLoaded.erase(id); }

void Runtime::DontDestroyOnLoad(SceneObject& object) {
    if (object.parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root objects ('" + object.name() + "').");
        return;
    }
    if (object._scene == _persistentScene.get()) return;
    auto& roots = object._scene->_roots;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == &object; });
    if (it == roots.end()) return;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    roots.erase(it);
    object.SetSceneRecursive(*_persistentScene);
    _persistentScene->_roots.push_back(std::move(owned));
}

// --- application -----------------------------------------------------------------------------------------

void Runtime::SetApplicationPaused(bool paused) {
    if (_paused == paused) return;
    _paused = paused;
    ForEachActiveBehaviour([paused](Behaviour& b) { Guarded("OnApplicationPause", b, [&] { b.OnApplicationPause(paused); }); });
}

void Runtime::Quit() {
    if (_quitRequested) return;
    _quitRequested = true;
    ForEachActiveBehaviour([](Behaviour& b) { Guarded("OnApplicationQuit", b, [&] { b.OnApplicationQuit(); }); });
}

} // namespace engine
