#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "Managers/Consent/EEAStatus.h"

namespace Torvask {

/// The platform side of the ad SDK's start-up: reports completion with the EEA status and holds
/// the actions that wait for it. Variants start the SDK in Initialize and call OnInitialized.
/// Always held by shared_ptr.
class MAXAdsInitializerPlugin : public std::enable_shared_from_this<MAXAdsInitializerPlugin> {
public:
    virtual ~MAXAdsInitializerPlugin() = default;

    /// Starts the SDK. Game thread, once.
    virtual void Initialize() {}

    /// Runs `action` at once when start-up has completed and every waiting action has run;
    /// otherwise it waits behind them and runs on the game thread after completion. Game thread.
    void InvokeAfterInitialize(std::function<void()> action);
    /// Records start-up completion with `eea` and hands the waiting actions to the game thread
    /// (through the dispatcher). Any thread.
    void OnInitialized(EEAStatus eea);
    /// The EEA status the SDK reported; None before completion. Any thread.
    EEAStatus GetEEAStatus() const noexcept { return eeaStatus.load(std::memory_order_acquire); }
    /// Whether the SDK has reported start-up completion. Any thread.
    bool IsInitialized() const noexcept { return initialized.load(std::memory_order_acquire); }

private:
    void flush();

    std::atomic<bool> initialized{false};
    std::atomic<EEAStatus> eeaStatus{EEAStatus::None};
    /// Game thread only.
    std::vector<std::function<void()>> onInitializedActionList;
    /// Game thread only: set once the waiting actions have been run.
    bool flushed = false;
};

} // namespace Torvask
