#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "Engine/Async/Task.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace Torvask {

/// The main-thread dispatcher: a hidden component on the persistent object "~MAXAdsModuleBehaviour"
/// that runs actions handed to it from the SDKs' threads on the game thread, once per frame, in the
/// order they were handed over. Its lock is held only to append an action or to take a frame's
/// batch, never while an action runs.
class MAXAdsModuleBehaviour final : public engine::Behaviour {
public:
    /// A frame-driven routine: a task started on the dispatcher and ended with it.
    using Routine = std::function<engine::Task<>()>;

    MAXAdsModuleBehaviour();
    ~MAXAdsModuleBehaviour() override;

    /// The dispatcher; empty before Initialize and once its object was destroyed. Game thread.
    static engine::Handle<MAXAdsModuleBehaviour> Instance();
    /// Creates the dispatcher when there is none. Game thread.
    static void Initialize();
    /// RunOnGameThread on the current dispatcher, from any thread; without a dispatcher the action
    /// is dropped with an error line.
    static void Dispatch(std::function<void()> action);

    /// Runs `action` at once when called on the game thread (its error reaches the caller);
    /// otherwise queues it for the next per-frame drain. Any thread.
    void RunOnGameThread(std::function<void()> action);
    /// Starts `routine` on the game thread (through RunOnGameThread), bound to this component.
    void StartRoutineOnGameThread(Routine routine);

protected:
    /// The per-frame drain.
    void Update() override;
    void OnDestroy() override;

private:
    // Test hooks: MAXAdsModuleBehaviourTesting.h.
    friend struct MAXAdsModuleBehaviourTesting;
    static void forget();

    struct Queue {
        std::mutex lock;
        std::deque<std::function<void()>> actionList;
        std::thread::id gameThreadId;
    };
    std::shared_ptr<Queue> _queue;
    static void Append(Queue& queue, std::function<void()> action);
};

} // namespace Torvask
