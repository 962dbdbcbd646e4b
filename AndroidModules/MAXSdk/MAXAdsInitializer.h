#pragma once
#include <functional>
#include <memory>

#include "AndroidModules/MAXSdk/MAXAdsInitializerPlugin.h"
#include "Managers/Consent/EEAStatus.h"

namespace Torvask {

/// Starts the ad SDK once per run, for whichever comes first (the consent module or the ads
/// module), reports the EEA status once the SDK is up and holds the actions that must wait for it.
/// Game thread unless stated otherwise.
class MAXAdsInitializer {
public:
    MAXAdsInitializer() = delete;

    /// The first call creates the main-thread dispatcher and starts the SDK; later calls do nothing.
    static void Initialize();
    /// Runs `action` on the game thread once the SDK has started (at once when it has).
    static void InvokeAfterInitialize(std::function<void()> action);
    /// The EEA status reported at start-up; None before. Any thread.
    static EEAStatus GetEEAStatus();
    /// Whether the SDK has reported its start-up. Any thread.
    static bool IsInitialized();

    /// The plugin (the Android variant unless a test replaced it).
    static MAXAdsInitializerPlugin& plugin();

private:
    // Test hooks: MAXAdsInitializerTesting.h.
    friend struct MAXAdsInitializerTesting;
    static void reset(std::shared_ptr<MAXAdsInitializerPlugin> replacement);
};

} // namespace Torvask
