#pragma once
#include <cstddef>
#include <vector>

#include "Engine/Core/Handle.h"

namespace engine {

class Behaviour;
class Component;
class FrameClock;
class Object;
class SceneObject;

/// The behaviours of a runtime and their lifecycle: the update list (registration order), the
/// behaviours whose Start is pending, and the objects whose destruction is scheduled. Owned by
/// Runtime and driven by its FrameLoop; game thread. An exception thrown by a behaviour's callback
/// is logged and the others run on.
class BehaviourScheduler {
public:
    /// One per-frame callback of Behaviour (&Behaviour::Update, ...).
    using Callback = void (Behaviour::*)();

    /// Reads due times of delayed destruction from `clock`, which outlives the scheduler.
    explicit BehaviourScheduler(const FrameClock& clock) : _clock(clock) {}
    BehaviourScheduler(const BehaviourScheduler&) = delete;
    BehaviourScheduler& operator=(const BehaviourScheduler&) = delete;

    // --- update list and starts -----------------------------------------------------------------
    /// Appends `behaviour` to the update list (it became active and enabled) and queues its Start
    /// when that has not run. Called by Runtime for the object model.
    void Register(Behaviour& behaviour);
    /// Takes `behaviour` out of the update list; its slot is dropped at the next Compact.
    void Unregister(Behaviour& behaviour);
    /// Queues the Start of `behaviour` for the next start point.
    void QueueStart(Behaviour& behaviour);
    /// Runs the pending Start calls, and those the Starts queue (start points: early update, each
    /// fixed step, update).
    void RunPendingStarts();
    /// Calls `callback` (`what` in error logs) on every started behaviour of the update list; one
    /// that joins meanwhile gets it from the next call on.
    void Run(const char* what, Callback callback);
    /// Tells every behaviour of the update list, also one whose Start is pending, that the
    /// application paused (true) or resumed.
    void NotifyPause(bool paused);
    /// Tells every behaviour of the update list, also one whose Start is pending, that the
    /// application quits.
    void NotifyQuit();
    /// Drops the slots of behaviours that left the update list (the frame loop, after each phase).
    void Compact();
    /// Number of behaviours in the update list.
    std::size_t count() const noexcept { return _count; }

    // --- destruction -------------------------------------------------------------------------------
    /// Schedules `object` for freeing once scaled time reaches now + `delaySeconds`; a Transform
    /// logs an error and stays.
    void ScheduleDestroy(Object& object, float delaySeconds);
    /// Frees every object whose destruction is due, and what their OnDestroy schedules meanwhile
    /// (the destruction phase).
    void RunDestruction();
    /// Frees `object` and its children now: OnDisable, destroy token, OnDestroy, free hooks, memory.
    void FreeObject(SceneObject& object);
    /// Frees `component` now, in the same order; a Transform stays.
    void FreeComponent(Component& component);

private:
    void NotifyDestroying(SceneObject& object);
    void NotifyComponentDestroying(Component& component);

    const FrameClock& _clock;
    std::vector<Behaviour*> _behaviours; // update order; null slots are dropped by Compact
    std::size_t _count = 0;
    bool _dirty = false;
    std::vector<Handle<Behaviour>> _pendingStarts;

    struct PendingDestroy {
        Handle<Object> object;
        float dueTime;
    };
    std::vector<PendingDestroy> _pendingDestroys;
};

} // namespace engine
