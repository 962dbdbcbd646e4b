#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Engine/Android/JavaHost.h"
#include "Engine/Android/JavaValue.h"
#include "Engine/Android/SerialThread.h"
#include "Engine/Android/SimulatedClassSet.h"

namespace engine::android {
class SimulatedAndroidRuntime;
}

namespace Torvask {

/// How the simulated vendor SDKs behave. The defaults answer like the vendors' test mode: start-up
/// completes, the user is outside the EEA, ads load, show at once and close, the consent dialog is
/// answered with consent, attribution reports "Organic".
struct SimulatedSdkSettings {
    /// The SDKs answer on their own (on the SDK thread); false leaves every callback to the test.
    bool automaticCallbacks = true;
    /// The ad SDK's consent dialog state at start-up: "UNKNOWN", "APPLIES" or "DOES_NOT_APPLY".
    std::string consentDialogState = "DOES_NOT_APPLY";
    /// What the user answers in the ad SDK's consent dialog.
    bool consentDialogAnswer = true;
    /// Whether ad loads succeed.
    bool adsFill = true;
    /// Whether a ready full-screen ad fails to display when shown.
    bool adsFailToDisplay = false;
    /// The ad SDK's remote variables, in the order of the service's key set.
    std::vector<std::pair<std::string, std::string>> remoteVariables;
    /// The network attribution reports once a listener is registered (nullopt: none).
    std::optional<std::string> attributionNetwork = "Organic";
    /// The package prefix of the kit's own Android classes ("<prefix>adjust.AdjustActivity").
    std::string pluginPackagePrefix = "com.torvask.";
};

/// The vendor SDKs of the Android back ends as simulated on this machine (the ad SDK with its
/// consent dialog, variables and ads; the analytics SDK; the attribution SDK and the kit's own
/// attribution classes), for a SimulatedAndroidRuntime. The SDKs answer on their own SDK thread.
/// Every operation is thread-safe.
class SimulatedVendorSdks final : public engine::android::SimulatedClassSet {
public:
    explicit SimulatedVendorSdks(SimulatedSdkSettings settings = {});
    ~SimulatedVendorSdks() override;

    /// The desktop game's Android host: a simulated device with these SDKs in their test mode;
    /// VORTANE_ANDROID_IN_EEA=1 puts the user inside the EEA. For AndroidBridge::SetDefaultHostFactory.
    static std::shared_ptr<engine::android::JavaHost> MakeDesktopHost();

    // --- SimulatedClassSet -----------------------------------------------------------------------
    void AddClasses(engine::android::SimulatedAndroidRuntime& host) override;
    void WaitIdle() override;
    bool busy() const override;
    void Shutdown() override;

    /// A copy of the current settings.
    SimulatedSdkSettings settings() const;
    /// Changes the settings (`change` runs under the set's lock; it must not call the set).
    void UpdateSettings(const std::function<void(SimulatedSdkSettings&)>& change);

    /// The simulated SDK callback thread.
    std::thread::id sdkThreadId() const noexcept { return _sdk.id(); }
    /// Runs `job` on the SDK thread, after the SDK work queued before it.
    void PostToSdkThread(std::function<void()> job);
    /// Reports an attribution change with `network` to every registered listener, on the SDK thread.
    void ReportAttribution(std::optional<std::string> network);
    /// Keeps `listener` as a registered attribution listener. Called by the simulated attribution class.
    void AddAttributionListener(engine::android::JavaValue listener);

private:
    void AddAdSdkClasses(engine::android::SimulatedAndroidRuntime& host);
    void AddAnalyticsClasses(engine::android::SimulatedAndroidRuntime& host);

    engine::android::SimulatedAndroidRuntime* _host = nullptr;
    mutable std::mutex _mutex;
    SimulatedSdkSettings _settings;
    std::vector<engine::android::JavaValue> _attributionListeners;
    engine::android::SerialThread _sdk{"SDK"};
};

} // namespace Torvask
