/*
 * Replaces the active scene with one filled by a registered builder. Request parks a load until
 * RunPending takes it, LoadNow skips the wait, and both paths end in Load, which runs the
 * first-load hooks, frees the old roots through the scheduler, builds the new scene and then calls
 * the loaded callbacks. Standard exceptions from hooks, builders and callbacks are logged and the
 * load goes on.
 */
#include "Engine/Core/SceneLoading.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "Engine/Core/BehaviourScheduler.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Errors/Exceptions.h"

namespace engine {
namespace {
void LogUnregistered(const std::string& name) {
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered.");
}
} // namespace

SceneLoading::SceneLoading(BehaviourScheduler& behaviours, FrameClock& clock)
    : _behaviours(behaviours), _clock(clock), _active(std::make_unique<Scene>("")),
      _persistent(std::make_unique<Scene>("DontDestroyOnLoad")) {}

void SceneLoading::Request(std::shared_ptr<SceneLoadRequest> load) {
    if (!load) throw ArgumentException("load", "A scene load needs its record.");
    if (!Has(load->sceneName())) {
        LogUnregistered(load->sceneName());
        return;
    }
    // Swapped in before the old load is told, so an OnReplaced that calls Request again replaces
    // this new load instead of being overwritten by it.
    auto replaced = std::exchange(_pending, std::move(load));
    if (replaced) replaced->OnReplaced();
}

void SceneLoading::LoadNow(std::shared_ptr<SceneLoadRequest> load) {
    if (!load) throw ArgumentException("load", "A scene load needs its record.");
    if (!Has(load->sceneName())) {
        LogUnregistered(load->sceneName());
        return;
    }
    Load(std::move(load));
}

void SceneLoading::RunPending() {
    if (!_pending) return;
    // Emptied before Load runs, so a load requested by a hook, builder or callback is kept for the
    // next RunPending.
    Load(std::exchange(_pending, nullptr));
}

void SceneLoading::Load(std::shared_ptr<SceneLoadRequest> load) {
    // A load started from a callback of this one becomes current in its turn; this one comes back after.
    auto outer = std::exchange(_current, load);
    const std::string& name = load->sceneName();
    if (!_firstLoaded) {
        // Set before the hooks run, so a hook that loads a scene itself does not start them again.
        _firstLoaded = true;
        auto hooks = std::move(_beforeFirstLoad);
        for (auto& hook : hooks) {
            try {
                hook();
            } catch (const std::exception& e) {
                Debug::LogError(std::string("Exception in a before-first-scene hook: ") + e.what());
            }
        }
    }
    // Single mode: the loaded scene goes with everything in it, then the new one is built.
    while (!_active->_roots.empty()) _behaviours.FreeObject(*_active->_roots.back());
    _active = std::make_unique<Scene>(name);
    _clock.RestartLevelTime();
    // A copy, so registering the same name again from inside the builder does not replace the
    // function while it runs.
    auto builder = _builders.at(name);
    try {
        builder(*_active);
    } catch (const std::exception& e) {
        Debug::LogError("Exception while building scene '" + name + "': " + e.what());
    }
    // Iterating a copy lets callbacks add or remove entries. One added during this pass waits for
    // the next load; one removed before its turn is still called this time.
    auto callbacks = _loaded;
    for (auto& [id, callback] : callbacks) {
        try {
            callback(*_active);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Exception in a scene-loaded callback: ") + e.what());
        }
    }
    _current = std::move(outer);
}

void SceneLoading::AddBeforeFirstLoad(std::function<void()> hook) {
    if (_firstLoaded) {
        Debug::LogWarning("A before-first-scene hook was added after the first scene loaded; it will not run.");
        return;
    }
    _beforeFirstLoad.push_back(std::move(hook));
}

int SceneLoading::AddLoaded(std::function<void(Scene&)> callback) {
    int id = _nextLoadedId++;
    _loaded.emplace(id, std::move(callback));
    return id;
}

void SceneLoading::DontDestroyOnLoad(SceneObject& object) {
    if (object.parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root objects ('" + object.name() + "').");
        return;
    }
    if (object._scene == _persistent.get()) return;
    auto& roots = object._scene->_roots;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == &object; });
    if (it == roots.end()) return;
    // Ownership is taken before the erase, which would otherwise delete the object along with its
    // slot.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    roots.erase(it);
    object.SetSceneRecursive(*_persistent);
    _persistent->_roots.push_back(std::move(owned));
}

// Empties the active scene first, then the persistent one. Each loop relies on FreeObject taking
// the root out of its scene's list.
void SceneLoading::FreeAll() {
    for (Scene* scene : {_active.get(), _persistent.get()}) {
        while (!scene->_roots.empty()) _behaviours.FreeObject(*scene->_roots.back());
    }
}

} // namespace engine
