#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneLoadRequest.h"

namespace engine {

class BehaviourScheduler;
class FrameClock;
class SceneObject;

/// The scenes of a runtime: the registry of scene builders, the active and the persistent scene,
/// the one load waiting for the scene-load phase, the hooks before the first load and the
/// callbacks after each. Loads are single mode: a load frees every object of the active scene and
/// builds the new one. Owned by Runtime; game thread.
class SceneLoading {
public:
    using SceneBuilder = std::function<void(Scene&)>;

    /// Frees objects through `behaviours` and restarts level time on `clock`; both outlive it.
    SceneLoading(BehaviourScheduler& behaviours, FrameClock& clock);
    SceneLoading(const SceneLoading&) = delete;
    SceneLoading& operator=(const SceneLoading&) = delete;

    /// Registers the scene `name`: `builder` fills a fresh scene each time it loads.
    void Register(const std::string& name, SceneBuilder builder) { _builders[name] = std::move(builder); }
    /// Whether a scene named `name` is registered.
    bool Has(const std::string& name) const { return _builders.count(name) != 0; }

    /// Puts `load` in place for the next scene-load phase. A load still waiting is replaced and
    /// told so (OnReplaced, after `load` is in place). An unregistered scene logs an error and
    /// changes nothing. A null `load` throws ArgumentException("load").
    void Request(std::shared_ptr<SceneLoadRequest> load);
    /// Carries `load` out at once (start-up and tests); a load waiting for the phase stays waiting.
    /// An unregistered scene logs an error and changes nothing; a null `load` throws
    /// ArgumentException("load").
    void LoadNow(std::shared_ptr<SceneLoadRequest> load);
    /// Carries out the waiting load, if any (the scene-load phase).
    void RunPending();
    /// The load waiting for the scene-load phase, or null.
    const std::shared_ptr<SceneLoadRequest>& pending() const noexcept { return _pending; }
    /// The load being carried out (during the before-first-load hooks, the scene's build and the
    /// scene-loaded callbacks), or null.
    const std::shared_ptr<SceneLoadRequest>& current() const noexcept { return _current; }

    /// Registers a hook run once, before the first scene loads, in registration order; after the
    /// first load it logs a warning and is dropped.
    void AddBeforeFirstLoad(std::function<void()> hook);
    /// Registers a callback run after each load with the new scene; returns its id.
    int AddLoaded(std::function<void(Scene&)> callback);
    /// Removes the callback `id` (unknown ids are ignored).
    void RemoveLoaded(int id) { _loaded.erase(id); }

    /// The active scene (an empty, unnamed scene before the first load).
    Scene& active() noexcept { return *_active; }
    /// The scene of objects that persist across loads.
    Scene& persistent() noexcept { return *_persistent; }
    /// Moves the root object `object` into the persistent scene (a child logs a warning and stays).
    void DontDestroyOnLoad(SceneObject& object);
    /// Frees every object of both scenes with the full destruction sequence (the runtime's end).
    void FreeAll();

private:
    void Load(std::shared_ptr<SceneLoadRequest> load);

    BehaviourScheduler& _behaviours;
    FrameClock& _clock;
    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _persistent;
    std::map<std::string, SceneBuilder> _builders;
    std::shared_ptr<SceneLoadRequest> _pending;
    std::shared_ptr<SceneLoadRequest> _current;
    bool _firstLoaded = false;
    std::vector<std::function<void()>> _beforeFirstLoad;
    std::map<int, std::function<void(Scene&)>> _loaded;
    int _nextLoadedId = 1;
};

} // namespace engine
