/*
 * Calls behaviours in registration order and frees objects once their time comes. Leaving the
 * update list only nulls a slot, so callbacks may add or remove behaviours while a pass walks the
 * list by index; Compact closes the gaps and belongs between passes. Starts and destructions wait
 * in queues of handles, which are checked again when their turn comes because the target may be
 * gone by then. Freeing notifies the object and what it holds first, and releases memory
 * afterwards.
 */
#include "Engine/Core/BehaviourScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"

namespace engine {
namespace {
// Stops exceptions derived from std::exception at the callback; other thrown types pass on to the
// caller.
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

// --- update list and starts ---------------------------------------------------------------------

void BehaviourScheduler::Register(Behaviour& behaviour) {
    // A repeated call would otherwise add a second slot and count the behaviour twice.
    if (behaviour._registered) return;
    behaviour._registered = true;
    behaviour._updateIndex = _behaviours.size();
    _behaviours.push_back(&behaviour);
    ++_count;
    if (!behaviour._started) QueueStart(behaviour);
}

void BehaviourScheduler::Unregister(Behaviour& behaviour) {
    if (!behaviour._registered) return;
    behaviour._registered = false;
    // Nulled rather than erased, so a running pass keeps its indices. Removing B from [A, B, C]
    // leaves [A, null, C], and Compact later moves C to index 1.
    if (behaviour._updateIndex < _behaviours.size() && _behaviours[behaviour._updateIndex] == &behaviour)
        _behaviours[behaviour._updateIndex] = nullptr;
    _dirty = true;
    --_count;
}

void BehaviourScheduler::QueueStart(Behaviour& behaviour) { _pendingStarts.emplace_back(&behaviour); }

void BehaviourScheduler::RunPendingStarts() {
    while (!_pendingStarts.empty()) {
        std::vector<Handle<Behaviour>> pending;
        // Swapped out first because a Start may queue others; those are picked up by the next turn
        // of the outer loop.
        pending.swap(_pendingStarts);
        for (auto& handle : pending) {
            Behaviour* b = handle.get();
            // A behaviour that left the update list before its Start is dropped here. Register
            // queues it again on return, since _started is still false.
            if (!b || b->_started || !b->_registered) continue;
            // Set before the call, so a Start that throws is not repeated.
            b->_started = true;
            Guarded("Start", *b, [&] { b->Start(); });
        }
    }
}

void BehaviourScheduler::Run(const char* what, Callback callback) {
    // New behaviours join at the end and run from the next call on (after their Start).
    const std::size_t count = _behaviours.size();
    // Walks by index because a callback may register behaviours and make the vector reallocate,
    // which would invalidate iterators.
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = _behaviours[i];
        if (!b || !b->_started) continue;
        Guarded(what, *b, [&] { (b->*callback)(); });
    }
}

void BehaviourScheduler::NotifyPause(bool paused) {
    // Taken once, so a behaviour that joins during the notification is not told of this change.
    const std::size_t count = _behaviours.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Behaviour* b = _behaviours[i]) Guarded("OnApplicationPause", *b, [&] { b->OnApplicationPause(paused); });
}

void BehaviourScheduler::NotifyQuit() {
    const std::size_t count = _behaviours.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Behaviour* b = _behaviours[i]) Guarded("OnApplicationQuit", *b, [&] { b->OnApplicationQuit(); });
}

// Slides live entries down in order and rewrites _updateIndex, which Unregister needs to find the
// slot. Called inside a pass, it would move entries under the loop and make it skip some.
void BehaviourScheduler::Compact() {
    if (!_dirty) return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < _behaviours.size(); ++i) {
        if (Behaviour* b = _behaviours[i]) {
            b->_updateIndex = out;
            _behaviours[out++] = b;
        }
    }
    _behaviours.resize(out);
    _dirty = false;
}

// --- destruction ------------------------------------------------------------------------------------

void BehaviourScheduler::ScheduleDestroy(Object& object, float delaySeconds) {
    if (dynamic_cast<Transform*>(&object)) {
        Debug::LogError("Destroying a Transform is not allowed; destroy its scene object instead ('" + object.name() + "').");
        return;
    }
    // Marks an immediate request at once, although the memory is freed only in RunDestruction; a
    // delayed one stays unmarked until it is freed.
    if (delaySeconds <= 0) object._destroyRequested = true;
    // A negative delay counts as zero. At time 12, a delay of 3 falls due at 15.
    _pendingDestroys.push_back({Handle<Object>(&object), _clock.state().time + std::max(0.0f, delaySeconds)});
}

void BehaviourScheduler::RunDestruction() {
    // Destruction may schedule more (OnDestroy destroying others); loop until nothing is due.
    const float now = _clock.state().time;
    // Limits the rounds in case OnDestroy callbacks keep scheduling more; whatever is still queued
    // after 64 rounds stays for the next call.
    for (int guard = 0; guard < 64; ++guard) {
        std::vector<Handle<Object>> due;
        std::vector<PendingDestroy> keep;
        for (auto& pending : _pendingDestroys) {
            if (!pending.object) continue;
            if (pending.dueTime <= now) due.push_back(pending.object);
            else keep.push_back(pending);
        }
        // Done before anything is freed, so requests made by OnDestroy join the live queue and are
        // seen in the next round.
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

// The order matters to callbacks: the behaviour has left the update list when OnDisable runs, and
// its destroy token is already cancelled when OnDestroy runs. OnDisable is only for behaviours
// still registered, OnDestroy only for components that have awoken.
void BehaviourScheduler::NotifyComponentDestroying(Component& component) {
    component._destroyRequested = true;
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component); behaviour && behaviour->_registered) {
        Unregister(*behaviour);
        Guarded("OnDisable", component, [&] { behaviour->OnDisable(); });
    }
    if (component._destroySourceStorage) component._destroySourceStorage->Cancel();
    if (component._awoken) Guarded("OnDestroy", component, [&] { component.OnDestroy(); });
    component.RunFreeHooks();
}

void BehaviourScheduler::NotifyDestroying(SceneObject& object) {
    object._destroyRequested = true;
    // The size is read again each turn, so components appended by a callback are notified too; the
    // same holds for children below.
    for (std::size_t i = 0; i < object._components.size(); ++i) NotifyComponentDestroying(*object._components[i]);
    for (std::size_t i = 0; i < object._children.size(); ++i) NotifyDestroying(*object._children[i]);
    object.RunFreeHooks();
}

void BehaviourScheduler::FreeObject(SceneObject& object) {
    if (!object._control->object) return;
    // Tells the whole subtree while its objects still exist, so an OnDestroy can still reach its
    // parent and children.
    NotifyDestroying(object);
    auto& siblings = object._parent ? object._parent->_children : object._scene->_roots;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == &object; });
    if (it == siblings.end()) return;
    // Ownership moves out before the erase, so the destructor runs when the sibling list no longer
    // contains the object.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    siblings.erase(it);
    owned.reset();
}

void BehaviourScheduler::FreeComponent(Component& component) {
    if (dynamic_cast<Transform*>(&component)) return;
    NotifyComponentDestroying(component);
    auto& components = component._sceneObject->_components;
    auto it = std::find_if(components.begin(), components.end(), [&](auto& p) { return p.get() == &component; });
    if (it == components.end()) return;
    std::unique_ptr<Component> owned = std::move(*it);
    components.erase(it);
    owned.reset();
}

} // namespace engine
