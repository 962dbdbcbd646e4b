/*
 * Jobs are queued under one mutex and run singly by Run on the owned thread, with the lock
 * released around each job so it may post more. One condition wakes the worker; the other tells
 * waiters that the queue drained or the thread is stopping. Once stopping is set, new jobs are
 * ignored.
 */
#include "Engine/Android/SerialThread.h"

#include "Engine/Core/Log.h"

namespace engine::android {

SerialThread::SerialThread(std::string name) : _name(std::move(name)) {
    // Run blocks on this lock, so no job starts before _id is set.
    std::unique_lock lock(_mutex);
    _thread = std::thread([this] { Run(); });
    _id = _thread.get_id();
}

SerialThread::~SerialThread() { Stop(); }

void SerialThread::Stop() {
    {
        std::lock_guard lock(_mutex);
        if (_stopping && !_thread.joinable()) return;
        _stopping = true;
        _jobs.clear();
    }
    _wake.notify_all();
    // A job that stops its own thread skips the join, since a thread cannot join itself.
    if (_thread.joinable() && std::this_thread::get_id() != _id) _thread.join();
    _idle.notify_all();
}

void SerialThread::Post(std::function<void()> job) {
    {
        std::lock_guard lock(_mutex);
        if (_stopping) return;
        _jobs.push_back(std::move(job));
    }
    _wake.notify_one();
}

void SerialThread::WaitIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _stopping || (_jobs.empty() && !_running); });
}

bool SerialThread::busy() const {
    std::lock_guard lock(_mutex);
    return !_jobs.empty() || _running;
}

void SerialThread::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        if (_stopping) break;
        auto job = std::move(_jobs.front());
        _jobs.pop_front();
        _running = true;
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            Debug::LogError("Uncaught exception on the " + _name + " thread: " + e.what());
        } catch (...) {
            Debug::LogError("Uncaught exception on the " + _name + " thread");
        }
        // Captures are destroyed unlocked, so their destructors may call Post.
        job = nullptr;
        lock.lock();
        _running = false;
        if (_jobs.empty()) _idle.notify_all();
    }
    _running = false;
    _idle.notify_all();
}

} // namespace engine::android
