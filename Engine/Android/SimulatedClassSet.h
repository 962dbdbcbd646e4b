#pragma once

namespace engine::android {

class SimulatedAndroidRuntime;

/// Simulated classes that come from outside the engine (the vendor SDKs of the game's Android
/// back ends), with whatever state and threads of their own they need. A runtime given a set owns
/// it for its lifetime; one set serves one runtime.
class SimulatedClassSet {
public:
    virtual ~SimulatedClassSet() = default;

    /// Registers the set's classes with `host` (AddClass). Called once by the runtime's
    /// constructor, after the Android framework classes.
    virtual void AddClasses(SimulatedAndroidRuntime& host) = 0;
    /// Blocks until the set's own threads have nothing queued or running. Called by
    /// SimulatedAndroidRuntime::WaitForIdle, never from those threads.
    virtual void WaitIdle() {}
    /// Whether one of the set's own threads has work queued or running.
    virtual bool busy() const { return false; }
    /// Stops the set's threads (queued work is dropped) and lets go of the objects it holds.
    /// Called by SimulatedAndroidRuntime::Shutdown, after the UI thread has stopped.
    virtual void Shutdown() {}
};

} // namespace engine::android
