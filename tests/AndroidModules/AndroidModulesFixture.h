#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "AndroidModules/Simulated/SimulatedVendorSdks.h"
#include "Engine/Android/JavaObject.h"
#include "Engine/Android/SimulatedAndroidScope.h"
#include "Engine/Core/Log.h"
#include "Managers/Config/AppConfig.h"
#include "Support/RuntimeFixture.h"

namespace android_modules_tests {

// The names every Android module test uses.
using namespace Torvask;
using engine::LogLevel;
using engine::android::JavaObject;
using engine::android::JavaValue;
using ::testing::ElementsAre;

/// A fresh engine runtime and simulated Android runtime per test, every process-wide state of the
/// kit and its Android modules reset. The simulated SDKs answer nothing by themselves unless a
/// test switches automatic callbacks on.
class AndroidModulesTest : public testing_support::RuntimeTest {
protected:
    AndroidModulesTest();
    ~AndroidModulesTest() override;

    /// An Android ad unit of `category` (its id "unit-<category>").
    static Torvask::AppConfig::MAXAdsAdUnitConfig Unit(const std::string& category, Torvask::AdType type, bool autoLoad = true,
                                                      Torvask::BannerAdSize size = Torvask::BannerAdSize::Size_Banner);
    /// Uses a configuration whose Android unit list is `units`.
    void UseUnits(std::vector<Torvask::AppConfig::MAXAdsAdUnitConfig> units);
    /// The standard units: Banner (banner) and Interstitial (interstitial), both auto-loaded.
    void UseStandardUnits();

    /// Lets the UI and SDK threads finish, then steps `frames` frames (repeating both).
    void Settle(int frames = 1);
    /// Runs `work` on the simulated SDK thread and waits for it.
    void OnSdkThread(std::function<void()> work);
    /// The last proxy made for `interfaceName` (null when there is none).
    engine::android::JavaObject LastProxy(const std::string& interfaceName);
    /// Reports the SDK's start-up from the SDK thread with the consent dialog state `state`.
    void CompleteSdkStart(const std::string& state = "DOES_NOT_APPLY");

    /// The simulated vendor SDKs (their settings, their thread) and the device they run on.
    std::shared_ptr<Torvask::SimulatedVendorSdks> sdks;
    engine::android::SimulatedAndroidScope android;
};

} // namespace android_modules_tests
