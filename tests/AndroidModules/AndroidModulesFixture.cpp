/*
 * Gives each Android module test a simulated device whose vendor SDKs stay quiet until the test
 * speaks for them. The constructor builds the SDK simulation, hands it to the simulated Android
 * scope and resets the kit; the destructor shuts the device down and resets again. In between, a
 * test picks its ad units, fires SDK callbacks through OnSdkThread, and calls Settle so that work
 * done on the UI and SDK threads can reach the game thread in a frame.
 */
#include "AndroidModulesFixture.h"

#include "KitRoad.h"

#include "AndroidModules/Adjust/AdjustPlugin_Android.h"
#include "AndroidModules/MAXSdk/MAXAdsInitializer.h"
#include "AndroidModules/MAXSdk/MAXAdsModuleBehaviour.h"
#include "AndroidModules/MAXAds/MAXAdsPlugin_Android.h"
#include "AndroidModules/MAXRemoteConfig/MAXRemoteConfig.h"
#include "AndroidModules/MAXSdk/MAXAdsInitializerTesting.h"
#include "AndroidModules/MAXSdk/MAXAdsModuleBehaviourTesting.h"
#include "AndroidModules/MAXAds/MAXAdsPlugin_AndroidTesting.h"
#include "AndroidModules/MAXRemoteConfig/MAXRemoteConfigTesting.h"
#include "Engine/Android/JavaObject.h"
#include "Engine/Android/SimulatedClass.h"
#include "Managers/Ads/AdManager.h"
#include "Managers/Analytics/AnalyticsManager.h"
#include "Managers/Consent/GDPRConsentManager.h"
#include "Managers/Consent/GDPRConsentModuleRegistry.h"
#include "Managers/Framework/ManagerModuleCache.h"
#include "Managers/Framework/ManagersBehaviour.h"
#include "Managers/Tracking/TrackingManager.h"
#include "Managers/Config/ConfigAssetTesting.h"
#include "Managers/Consent/GDPRConsentManagerTesting.h"
#include "Managers/Consent/GDPRConsentModuleRegistryTesting.h"
#include "Managers/Framework/ManagerBaseTesting.h"
#include "Managers/Framework/ManagerModuleCacheTesting.h"
#include "Managers/Framework/ManagersBehaviourTesting.h"

namespace android_modules_tests {
namespace {
// With automatic callbacks off, a test decides when the SDK answers and can check the state just
// before it does.
Torvask::SimulatedSdkSettings manual() {
    Torvask::SimulatedSdkSettings settings;
    settings.automaticCallbacks = false;
    return settings;
}

} // namespace

// The scope takes a copy of `sdks`, so `sdks` has to be declared before `android` in the class:
// members are built in declaration order.
AndroidModulesTest::AndroidModulesTest()
    : sdks(std::make_shared<Torvask::SimulatedVendorSdks>(manual())), android({}, {sdks}) {
    ResetKit();
}

AndroidModulesTest::~AndroidModulesTest() {
    // The device goes down first; the reset then clears what the test left in process-wide state.
    android->Shutdown();
    ResetKit();
}

Torvask::AppConfig::MAXAdsAdUnitConfig AndroidModulesTest::Unit(const std::string& category, Torvask::AdType type, bool autoLoad,
                                                                Torvask::BannerAdSize size) {
    Torvask::AppConfig::MAXAdsAdUnitConfig unit;
    unit.Category = category;
    unit.AdType = type;
    unit.AutoLoad = autoLoad;
    unit.AdSize = size;
    unit.AdUnitId = "unit-" + category;
    return unit;
}

void AndroidModulesTest::UseUnits(std::vector<Torvask::AppConfig::MAXAdsAdUnitConfig> units) {
    // Each call starts from a new AppConfig, so units from an earlier call are dropped and the
    // other settings have their defaults.
    auto config = std::make_shared<Torvask::AppConfig>();
    config->MAXAds.Android.AdUnitList = std::move(units);
    Torvask::ConfigAssetTesting::Reset<Torvask::AppConfig>(config);
}

void AndroidModulesTest::UseStandardUnits() {
    UseUnits({Unit("Banner", Torvask::AdType::BannerView), Unit("Interstitial", Torvask::AdType::Interstitial)});
}

void AndroidModulesTest::Settle(int frames) {
    // Two frames give wait, frame, wait, frame, wait. Waiting before a frame lets that frame see
    // what the threads posted, and the last wait covers work the last frame started.
    for (int i = 0; i < frames; ++i) {
        android->WaitForIdle();
        Frame();
    }
    android->WaitForIdle();
}

void AndroidModulesTest::OnSdkThread(std::function<void()> work) {
    sdks->PostToSdkThread(std::move(work));
    android->WaitForIdle();
}

engine::android::JavaObject AndroidModulesTest::LastProxy(const std::string& interfaceName) {
    auto proxies = android->Proxies(interfaceName);
    return proxies.empty() ? engine::android::JavaObject() : proxies.back();
}

void AndroidModulesTest::CompleteSdkStart(const std::string& state) {
    // The module must have registered its start-up listener by now; otherwise a null proxy is
    // fired.
    auto listener = LastProxy("com.applovin.sdk.AppLovinSdk$SdkInitializationListener");
    OnSdkThread([this, listener, state] {
        auto config = android->Make("com.applovin.sdk.AppLovinSdkConfiguration");
        android->SetState(*config, "consentDialogState", state);
        android->FireProxy(listener, "onSdkInitialized", {engine::android::ObjectRef(config)});
    });
}

} // namespace android_modules_tests
