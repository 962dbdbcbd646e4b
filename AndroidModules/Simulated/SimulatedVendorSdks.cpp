/*
 * Keeps the settings and attribution listeners of the simulated SDKs and runs their callbacks on
 * one serial thread. A runtime calls AddClasses to receive the classes; the attribution class then
 * stores listeners here and queues its answers through PostToSdkThread. One mutex guards the
 * settings and the listener list, and both are copied out so that callbacks run without it.
 * Shutdown stops the thread, and the destructor calls it too.
 */
#include "AndroidModules/Simulated/SimulatedVendorSdks.h"

#include <cstdlib>
#include <string_view>

#include "Engine/Android/SimulatedAndroidRuntime.h"

namespace Torvask {

using engine::android::JavaValue;
using engine::android::SimulatedAndroidRuntime;

SimulatedVendorSdks::SimulatedVendorSdks(SimulatedSdkSettings settings) : _settings(std::move(settings)) {}

SimulatedVendorSdks::~SimulatedVendorSdks() { Shutdown(); }

std::shared_ptr<engine::android::JavaHost> SimulatedVendorSdks::MakeDesktopHost() {
    SimulatedSdkSettings settings;
    // Only the exact text "1" puts the user inside the EEA; unset or another value keeps the
    // default state.
    if (const char* eea = std::getenv("VORTANE_ANDROID_IN_EEA"); eea && std::string_view(eea) == "1")
        settings.consentDialogState = "APPLIES";
    engine::android::SimulatedAndroidSettings device;
    device.recordCalls = false; // the program reads no records
    return std::make_shared<SimulatedAndroidRuntime>(std::move(device),
                                                     std::vector<std::shared_ptr<engine::android::SimulatedClassSet>>{
                                                         std::make_shared<SimulatedVendorSdks>(std::move(settings))});
}

void SimulatedVendorSdks::AddClasses(SimulatedAndroidRuntime& host) {
    // Remembered for ReportAttribution, which has no call object to take the host from.
    _host = &host;
    AddAdSdkClasses(host);
    AddAnalyticsClasses(host);
}

void SimulatedVendorSdks::WaitIdle() { _sdk.WaitIdle(); }

bool SimulatedVendorSdks::busy() const { return _sdk.busy(); }

void SimulatedVendorSdks::Shutdown() {
    // The thread is stopped before the listeners are dropped.
    _sdk.Stop();
    // Declared before the lock, so it is destroyed after the lock is released: the listeners'
    // destructors run outside the mutex.
    std::vector<JavaValue> listeners;
    std::lock_guard lock(_mutex);
    listeners.swap(_attributionListeners);
}

SimulatedSdkSettings SimulatedVendorSdks::settings() const {
    std::lock_guard lock(_mutex);
    return _settings;
}

void SimulatedVendorSdks::UpdateSettings(const std::function<void(SimulatedSdkSettings&)>& change) {
    std::lock_guard lock(_mutex);
    change(_settings);
}

void SimulatedVendorSdks::PostToSdkThread(std::function<void()> job) { _sdk.Post(std::move(job)); }

void SimulatedVendorSdks::AddAttributionListener(JavaValue listener) {
    std::lock_guard lock(_mutex);
    _attributionListeners.push_back(std::move(listener));
}

void SimulatedVendorSdks::ReportAttribution(std::optional<std::string> network) {
    std::vector<JavaValue> listeners;
    {
        std::lock_guard lock(_mutex);
        // Copied under the lock, so the job iterates its own list and listeners may be added
        // meanwhile.
        listeners = _attributionListeners;
    }
    auto* host = _host;
    // Before AddClasses there is no host to call through, so the report is dropped.
    if (!host) return;
    PostToSdkThread([host, listeners, network] {
        // A missing network reaches the listener as a default-constructed JavaValue rather than as
        // an empty string.
        for (const auto& l : listeners)
            host->CallListener(l, "onAttributionChanged", {network ? JavaValue(*network) : JavaValue()});
    });
}

} // namespace Torvask
