/*
 * Runs queued jobs on a fixed set of worker threads that share one mutex-guarded queue, and builds
 * the awaitables that carry a coroutine to a worker and back to a runtime's game thread.
 */
#include "Engine/Async/ThreadPool.h"

#include <algorithm>

#include "Engine/Core/Runtime.h"

namespace engine {

ThreadPool& ThreadPool::Shared() {
    // One hardware thread is left free, with at least two workers: 8 gives 7, 2 gives 2, and an
    // unknown count (0) also gives 2.
    static ThreadPool pool(std::max(2u, std::thread::hardware_concurrency() > 1 ? std::thread::hardware_concurrency() - 1 : 2u));
    return pool;
}

ThreadPool::ThreadPool(unsigned threads) {
    for (unsigned i = 0; i < threads; ++i) _threads.emplace_back([this] { Work(); });
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (auto& t : _threads) t.join();
}

void ThreadPool::Enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
    }
    _wake.notify_one();
}

void ThreadPool::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            // An empty queue here means the pool is stopping; jobs still queued at that point run
            // before the workers exit.
            if (_jobs.empty()) return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        job();
    }
}

detail::PoolHop SwitchToThreadPool() { return {}; }

detail::GameThreadHop SwitchToMainThread(Runtime* runtime) {
    Runtime& target = runtime ? *runtime : Runtime::Current();
    return detail::GameThreadHop{target.gameThreadQueue(), target.gameThreadId()};
}

} // namespace engine
