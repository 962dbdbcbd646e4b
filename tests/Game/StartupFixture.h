#pragma once
#include <string>
#include <vector>

#include "AndroidModules/MAXAds/MAXAdsPlugin_AndroidTesting.h"
#include "AndroidModules/MAXRemoteConfig/MAXRemoteConfigTesting.h"
#include "AndroidModules/MAXSdk/MAXAdsInitializerTesting.h"
#include "AndroidModules/MAXSdk/MAXAdsModuleBehaviourTesting.h"
#include "AndroidModules/Simulated/SimulatedVendorSdks.h"
#include "Engine/Android/SimulatedAndroidScope.h"
#include "Engine/Math/Color.h"
#include "Game/LevelProgressSaveData.h"
#include "Game/ProjectInstaller.h"
#include "Managers/Ads/AdManager.h"
#include "Managers/Analytics/AnalyticsManager.h"
#include "Managers/Tracking/TrackingManager.h"
#include "Managers/Ads/BannerAdPosition.h"
#include "Managers/Ads/DummyAdModule.h"
#include "Managers/Consent/GDPRConsentManager.h"
#include "Managers/GeneratedScripts/AdCategory.h"
#include "Managers/Framework/ManagerModuleCache.h"
#include "Managers/Framework/ManagersBehaviour.h"
#include "Support/RuntimeFixture.h"
#include "Game/ProjectInstallerTesting.h"
#include "Managers/Consent/GDPRConsentManagerTesting.h"
#include "Managers/Consent/GDPRConsentModuleRegistryTesting.h"
#include "Managers/Framework/ManagerBaseTesting.h"
#include "Managers/Framework/ManagerModuleCacheTesting.h"
#include "Managers/Framework/ManagersBehaviourTesting.h"

namespace game_testing {

/// Forgets what the service kit, the ad SDK's Android objects and the saved progress keep for the
/// whole process, as for a new run of the program.
inline void ForgetProcessState() {
    Torvask::GDPRConsentManagerTesting::Reset();
    Torvask::GDPRConsentModuleRegistryTesting::Reset(); // the boot registers the consent module
    Torvask::ManagersBehaviourTesting::Reset();
    Torvask::ManagerModuleCacheTesting::Reset();
    Torvask::ManagerBaseTesting::Reset<Torvask::AdManager>();
    // The project installer starts these two as well: each run gets managers of its own.
    Torvask::ManagerBaseTesting::Reset<Torvask::AnalyticsManager>();
    Torvask::ManagerBaseTesting::Reset<Torvask::TrackingManager>();
    // The ad SDK's start and the ads module's Android objects belong to one device.
    Torvask::MAXAdsInitializerTesting::Reset();
    Torvask::MAXAdsModuleBehaviourTesting::Reset();
    Torvask::MAXAdsPlugin_AndroidTesting::Reset();
    Torvask::MAXRemoteConfigTesting::Reset();
    Vortane::LevelProgressSaveData::ForgetInstance();
}

/// The inert ad module, noting the calls that the start-up makes of it.
class RecordingAdModule : public Torvask::DummyAdModule {
public:
    std::vector<std::string> calls;

    void ShowBannerAd(Torvask::AdCategory category) override {
        calls.push_back("ShowBannerAd " + std::string(Torvask::AdCategoryName(category)));
    }
    void ShowBannerBack(Torvask::AdCategory category, engine::Color color) override {
        calls.push_back("ShowBannerBack " + std::string(Torvask::AdCategoryName(category)) +
                        (color == engine::Color::white() ? " white" : " other"));
    }
    void SetBannerAdPosition(Torvask::AdCategory category, Torvask::BannerAdPosition position) override {
        calls.push_back("SetBannerAdPosition " + std::string(Torvask::AdCategoryName(category)) +
                        (position == Torvask::BannerAdPosition::Bottom ? " Bottom" : " other"));
    }
    void OnInitialize() override { calls.push_back("OnInitialize"); }
    void SetPrivacyStatus(bool status) override { calls.push_back(std::string("SetPrivacyStatus ") + (status ? "true" : "false")); }
};

/// A test on a fresh runtime whose service kit and saved progress start from nothing, with the
/// ads manager started over a RecordingAdModule.
class StartupTest : public testing_support::RuntimeTest {
protected:
    StartupTest() {
        ResetProcessState();
        Vortane::ProjectInstallerTesting::SetAdsManagerStarter(
            [] { return Torvask::AdManager::Initialize<RecordingAdModule>(); });
    }
    ~StartupTest() override {
        // The runtime goes first, while the simulated device is still there: unloading the game
        // scene still reports to the analytics module.
        runtime.reset();
        Vortane::ProjectInstallerTesting::SetAdsManagerStarter({});
        ResetProcessState();
    }

    /// A fresh simulated device and vendor SDKs for each test.
    engine::android::SimulatedAndroidScope android{{}, {std::make_shared<Torvask::SimulatedVendorSdks>()}};

    /// The calls the started ads manager's module has received.
    static const std::vector<std::string>& AdCalls() {
        return Torvask::AdManager::Instance()->GetModule<RecordingAdModule>()->calls;
    }

private:
    static void ResetProcessState() { ForgetProcessState(); }
};

} // namespace game_testing
