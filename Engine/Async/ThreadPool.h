#pragma once
#include <condition_variable>
#include <coroutine>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "Engine/Async/Task.h"
#include "Engine/Core/GameThreadQueue.h"

namespace engine {

class Runtime;

/// The process-wide pool of worker threads behind SwitchToThreadPool. Jobs run in FIFO order.
class ThreadPool {
public:
    /// The shared pool (started on first use, joined at process exit).
    static ThreadPool& Shared();
    explicit ThreadPool(unsigned threads);
    ~ThreadPool();
    /// Queues `job` (any thread).
    void Enqueue(std::function<void()> job);
    /// Number of worker threads.
    std::size_t size() const noexcept { return _threads.size(); }

private:
    void Work();
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _jobs;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

namespace detail {
struct PoolHop {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> handle) {
        handle.promise().offGameThread.store(true);
        ThreadPool::Shared().Enqueue([handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};

struct GameThreadHop {
    std::shared_ptr<GameThreadQueue> queue;
    std::thread::id gameThread;
    bool await_ready() const noexcept { return std::this_thread::get_id() == gameThread; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> handle) {
        bool posted = queue->Post([handle] {
            auto& promise = handle.promise();
            promise.offGameThread.store(false);
            if (promise.abandoned.load()) {
                // Its owner let go of it while it was away: end it here, on the game thread.
                handle.destroy();
                return;
            }
            handle.resume();
        });
        if (posted) return;
        // The runtime went away meanwhile: a frame its owner let go of ends here; any other ends
        // with OperationCanceledException, unwinding on this worker (`this` may be gone after).
        auto& promise = handle.promise();
        promise.offGameThread.store(false);
        if (promise.abandoned.load()) {
            handle.destroy();
            return;
        }
        runtimeGone = true;
        handle.resume();
    }
    void await_resume() const {
        if (runtimeGone) throw OperationCanceledException("The game thread's runtime is gone.");
    }
    bool runtimeGone = false;
};
} // namespace detail

/// Moves the awaiting task to a worker thread of the shared pool. Code after it must not touch
/// scene objects; hop back with SwitchToMainThread before finishing.
detail::PoolHop SwitchToThreadPool();
/// Moves the awaiting task back to the game thread of the current runtime; it continues in the
/// update phase (a task already on the game thread continues at once). Capture the result on the
/// game thread: `auto back = SwitchToMainThread();` before switching away.
detail::GameThreadHop SwitchToMainThread(Runtime* runtime = nullptr);

} // namespace engine
