#pragma once
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "AndroidModules/MAXRemoteConfig/MAXRemoteConfigPlugin.h"

namespace Torvask {

/// The inert remote variables: reads answer the defaults, and a load reports an empty key list on
/// the game thread after a fixed delay (waited on a worker thread).
class MAXRemoteConfigPlugin_Stub final : public MAXRemoteConfigPlugin {
public:
    /// `delay`: the wait before the empty report.
    explicit MAXRemoteConfigPlugin_Stub(std::chrono::milliseconds delay = std::chrono::milliseconds(5000));
    /// Stops a wait still running (its report is dropped).
    ~MAXRemoteConfigPlugin_Stub() override;

    UpdateEvent& OnVariableUpdate() override { return *_onVariableUpdate; }
    /// Game thread: the report is posted back to the calling thread's engine runtime.
    void LoadVariables() override;
    bool GetBoolVariable(const std::string&, bool defaultValue) override { return defaultValue; }
    std::optional<std::string> GetStringVariable(const std::string&, const std::optional<std::string>& defaultValue) override {
        return defaultValue;
    }

private:
    std::chrono::milliseconds _delay;
    std::shared_ptr<UpdateEvent> _onVariableUpdate = std::make_shared<UpdateEvent>();
    std::mutex _lock;
    std::condition_variable _stop;
    bool _stopping = false;
    std::vector<std::thread> _waits;
};

} // namespace Torvask
