#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "AndroidModules/MAXRemoteConfig/MAXRemoteConfigPlugin.h"

namespace engine {
class GameThreadQueue;
}

namespace Torvask {

/// The inert remote variables: reads answer the defaults, and a load reports an empty key list on
/// the game thread after a fixed delay. One worker thread of the stub waits out every pending
/// delay; the report goes through the game-thread queue of the runtime current at the load, so a
/// runtime that is gone by then drops it.
class MAXRemoteConfigPlugin_Stub final : public MAXRemoteConfigPlugin {
public:
    /// `delay`: the wait before the empty report.
    explicit MAXRemoteConfigPlugin_Stub(std::chrono::milliseconds delay = std::chrono::milliseconds(5000));
    /// Stops the waits still running (their reports are dropped).
    ~MAXRemoteConfigPlugin_Stub() override;

    UpdateEvent& OnVariableUpdate() override { return *_onVariableUpdate; }
    /// Game thread: the report is posted back to the calling thread's engine runtime.
    void LoadVariables() override;
    bool GetBoolVariable(const std::string&, bool defaultValue) override { return defaultValue; }
    std::optional<std::string> GetStringVariable(const std::string&, const std::optional<std::string>& defaultValue) override {
        return defaultValue;
    }

private:
    struct Pending {
        std::chrono::steady_clock::time_point due;
        std::shared_ptr<engine::GameThreadQueue> queue;
    };
    void run();

    std::chrono::milliseconds _delay;
    std::shared_ptr<UpdateEvent> _onVariableUpdate = std::make_shared<UpdateEvent>();
    std::mutex _lock;
    std::condition_variable _wake;
    bool _stopping = false;
    std::deque<Pending> _pending; // in due order: every load waits the same delay
    std::thread _worker;
};

} // namespace Torvask
