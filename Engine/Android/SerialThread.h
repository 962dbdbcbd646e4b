#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine::android {

/// A real thread that runs posted jobs one at a time, in posting order (the simulated UI thread,
/// the simulated SDK callback thread). An error escaping a job is logged. Thread-safe.
class SerialThread {
public:
    /// Starts the thread; `name` appears in its log lines.
    explicit SerialThread(std::string name);
    /// Stops the thread: jobs not yet started are dropped, a running one is finished.
    ~SerialThread();
    SerialThread(const SerialThread&) = delete;
    SerialThread& operator=(const SerialThread&) = delete;

    /// Queues `job` (any thread).
    void Post(std::function<void()> job);
    /// Blocks until no job is queued or running. Must not be called from this thread.
    void WaitIdle();
    /// Whether a job is queued or running.
    bool busy() const;
    /// The thread's identity.
    std::thread::id id() const noexcept { return _id; }
    /// Stops taking jobs and joins the thread (the destructor does it too).
    void Stop();

private:
    void Run();
    std::string _name;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _jobs;
    bool _running = false;
    bool _stopping = false;
    std::thread _thread;
    std::thread::id _id;
};

} // namespace engine::android
