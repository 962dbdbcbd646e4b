/*
 * Simulates a load with a timed queue: LoadVariables adds an entry with its due time, and the
 * worker posts an empty report to that entry's game-thread queue. The lock guards the entries and
 * the stop flag.
 */
#include "AndroidModules/MAXRemoteConfig/MAXRemoteConfigPlugin_Stub.h"

#include "Engine/Core/GameThreadQueue.h"
#include "Engine/Core/Runtime.h"

namespace Torvask {

MAXRemoteConfigPlugin_Stub::MAXRemoteConfigPlugin_Stub(std::chrono::milliseconds delay) : _delay(delay) {}

MAXRemoteConfigPlugin_Stub::~MAXRemoteConfigPlugin_Stub() {
    {
        std::lock_guard lock(_lock);
        // Set under the lock, so the worker cannot miss it between testing the flag and starting
        // to wait.
        _stopping = true;
    }
    _wake.notify_all();
    if (_worker.joinable()) _worker.join();
}

void MAXRemoteConfigPlugin_Stub::LoadVariables() {
    auto queue = engine::Runtime::Current().gameThreadQueue();
    {
        std::lock_guard lock(_lock);
        _pending.push_back({std::chrono::steady_clock::now() + _delay, std::move(queue)});
        // The worker starts with the first load and serves all later ones.
        if (!_worker.joinable()) _worker = std::thread([this] { run(); });
    }
    _wake.notify_all();
}

void MAXRemoteConfigPlugin_Stub::run() {
    std::unique_lock lock(_lock);
    while (!_stopping) {
        if (_pending.empty()) {
            _wake.wait(lock);
            continue;
        }
        const auto due = _pending.front().due;
        // A later load's notification does not end this wait; only the due time or stopping does.
        if (_wake.wait_until(lock, due, [this] { return _stopping; })) break;
        if (std::chrono::steady_clock::now() < due) continue;
        auto queue = std::move(_pending.front().queue);
        _pending.pop_front();
        lock.unlock();
        // A runtime that has gone closed its queue: the report is dropped there.
        queue->Post([event = std::weak_ptr<UpdateEvent>(_onVariableUpdate)] {
            auto raise = event.lock();
            if (raise && raise->HasHandlers()) raise->Invoke({});
        });
        lock.lock();
    }
}

} // namespace Torvask
