/*
 * Checks the start-up order of the tracking, analytics and ad managers against the consent
 * decision, and the route from ad listener events to analytics calls. A consent module stores the
 * EEA callback, which holds the decision open until a test calls Decide. Ad events go through
 * AnalyticsManager to a recording module, which locks its list because some tests raise events on
 * several threads. Manager instances and the stored callback are static, so the fixture clears
 * them.
 */
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Core/PlayerPrefs.h"
#include "Managers/Ads/AdManager.h"
#include "Managers/Analytics/AnalyticsManager.h"
#include "Managers/Config/AppConfig.h"
#include "Managers/Ads/DummyAdModule.h"
#include "Managers/Analytics/DummyAnalyticsModule.h"
#include "Managers/Tracking/DummyTrackingModule.h"
#include "Managers/Consent/GDPRConsentManager.h"
#include "Managers/Consent/GDPRConsentModuleRegistry.h"
#include "Managers/Framework/ManagerModuleCache.h"
#include "Managers/Framework/ManagersBehaviour.h"
#include "Managers/Tracking/TrackingManager.h"
#include "ServiceKitTest.h"
#include "Managers/Config/ConfigAssetTesting.h"
#include "Managers/Framework/ManagerBaseTesting.h"

// Stand-ins named as the game's real back ends, which come with the Android modules.
namespace startup_order_tests {

using Torvask::AdCategory;
using Torvask::AdType;

// The names of these classes are part of the expected results, since ToString reports them, as in
// "startup_order_tests.AdjustModule".
class AdjustModule : public Torvask::DummyTrackingModule {};
class MAXAdsModule : public Torvask::DummyAdModule {};
class FirebaseAnalyticsModule : public Torvask::DummyAnalyticsModule {
public:
    void LogAdImpression(AdType type) override { Record("impression " + std::to_string(static_cast<int>(type))); }
    void LogAdClick(AdType type) override { Record("click " + std::to_string(static_cast<int>(type))); }
    // Copies the list under the lock, so a test can poll it while other threads are still
    // recording.
    std::vector<std::string> Calls() {
        std::lock_guard lock(_mutex);
        return _calls;
    }

private:
    void Record(std::string call) {
        std::lock_guard lock(_mutex);
        _calls.push_back(std::move(call));
    }
    std::mutex _mutex;
    std::vector<std::string> _calls;
};

/// A consent module whose EEA answer the test gives when it wants the decision.
class WaitingConsentModule : public Torvask::GDPRConsentModule {
public:
    // Static because the registry makes the module and the test never holds it. It is filled when
    // the gate asks for the status; Decide must come after that, as calling an empty std::function
    // throws std::bad_function_call.
    static inline std::function<void(Torvask::EEAStatus)> pending;
    void Initialize() override {}
    void GetEEAStatus(std::function<void(Torvask::EEAStatus)> callback) override { pending = std::move(callback); }
    // Left empty because Decide answers OutsideEEA, and the managers start on that answer without
    // a dialog.
    void ShowConsentDialog(std::function<void(Torvask::PrivacyStatus)>) override {}
};

class ServiceStartup : public kit_testing::ServiceKitTest {
protected:
    ServiceStartup() {
        ResetManagers();
        engine::PlayerPrefs::SetString(Torvask::AnalyticsManager::InstallVersionKey, "1.0.0"); // not a first launch
        Torvask::ConfigAssetTesting::Reset<Torvask::AppConfig>(std::make_shared<Torvask::AppConfig>());
        // Has to come before the gate is initialized, because the gate needs the module to ask for
        // the EEA status.
        Torvask::GDPRConsentModuleRegistry::Register<WaitingConsentModule>("Torvask.GDPRConsentMAXAdsModule");
        Torvask::GDPRConsentManager::Initialize(); // waits for the EEA status
    }
    ~ServiceStartup() override {
        // Dropped so that a later test cannot call back into this test's gate.
        WaitingConsentModule::pending = nullptr;
        ResetManagers();
    }
    static void ResetManagers() {
        Torvask::ManagerBaseTesting::Reset<Torvask::TrackingManager>();
        Torvask::ManagerBaseTesting::Reset<Torvask::AnalyticsManager>();
        Torvask::ManagerBaseTesting::Reset<Torvask::AdManager>();
    }
    /// Starts the three managers as the game's project installer does.
    static void StartServices() {
        Torvask::TrackingManager::Initialize<AdjustModule>();
        Torvask::AnalyticsManager::Initialize<FirebaseAnalyticsModule>();
        Torvask::AdManager::Initialize<MAXAdsModule>();
    }
    // Runs the callback on the calling thread, so a manager waiting for consent is started and
    // registered by the time this returns.
    static void Decide() { WaitingConsentModule::pending(Torvask::EEAStatus::OutsideEEA); }
    static std::vector<std::string> Registered() {
        std::vector<std::string> names;
        for (auto* object : Torvask::ManagersBehaviour::callbackObjects()) names.push_back(object->ToString());
        return names;
    }
};

TEST_F(ServiceStartup, ManagersAndModulesRegisterWithTheHostInStartUpOrderAndAdsOnlyOnceConsentIsKnown) {
    StartServices();
    // Each module stands before its manager. The ad module is already present because fetching it
    // registers it, while AdManager itself is added only when it starts.
    const std::vector<std::string> beforeConsent{"startup_order_tests.AdjustModule", "Torvask.TrackingManager",
                                                 "startup_order_tests.FirebaseAnalyticsModule", "Torvask.AnalyticsManager",
                                                 "startup_order_tests.MAXAdsModule"};
    EXPECT_EQ(Registered(), beforeConsent);

    Decide();

    auto afterConsent = beforeConsent;
    afterConsent.push_back("Torvask.AdManager");
    EXPECT_EQ(Registered(), afterConsent);

    Frame();
    // Leaves only the lines of the pause, where the host logs each registered object by name; the
    // log must therefore repeat the registration order.
    log.Clear();
    runtime->SetApplicationPaused(true);
    std::vector<std::string> lines;
    for (const auto& entry : log.Entries()) lines.push_back(entry.message);
    EXPECT_EQ(lines, afterConsent);
}

TEST_F(ServiceStartup, AdOpeningsAndClicksBecomeAnalyticsEventsOfTheirKind) {
    StartServices();
    Decide();
    auto* firebase = Torvask::ManagerModuleCache::GetModule<FirebaseAnalyticsModule>();
    auto& ads = *Torvask::AdManager::Instance();

    // The number comes from the listener and not from the category argument: the rewarded listener
    // is passed Banner below and still gives "impression 2". Leaving the application counts as a
    // click.
    ads.BannerAdListener->InvokeAdOpening(AdCategory::Banner);
    ads.InterstitialAdListener->InvokeAdLeavingApplication(AdCategory::Interstitial);
    ads.RewardBasedVideoAdListener->InvokeAdOpening(AdCategory::Banner);
    ads.BannerAdListener->InvokeAdClosed(AdCategory::Banner); // not an analytics event

    EXPECT_EQ(firebase->Calls(), (std::vector<std::string>{"impression 0", "click 1", "impression 2"}));
}

// Adds only a suite name of its own, by which the threaded tests can be filtered.
class ServiceStartupThreads : public ServiceStartup {};

TEST_F(ServiceStartupThreads, AdEventsRaisedOnSdkThreadsEachReachAnalyticsOnce) {
    StartServices();
    Decide();
    auto* firebase = Torvask::ManagerModuleCache::GetModule<FirebaseAnalyticsModule>();
    auto& ads = *Torvask::AdManager::Instance();

    constexpr int kThreads = 3;
    constexpr int kEach = 200;
    std::vector<std::thread> sdkThreads;
    for (int t = 0; t < kThreads; ++t)
        sdkThreads.emplace_back([&ads] {
            for (int i = 0; i < kEach; ++i) {
                ads.BannerAdListener->InvokeAdOpening(AdCategory::Banner);
                ads.InterstitialAdListener->InvokeAdLeavingApplication(AdCategory::Interstitial);
            }
        });
    // The counts are final only when all threads have ended.
    for (auto& thread : sdkThreads) thread.join();

    int impressions = 0, clicks = 0;
    for (const auto& call : firebase->Calls()) {
        impressions += call == "impression 0";
        clicks += call == "click 1";
    }
    // Three threads raising 200 events of each kind make 600 impressions and 600 clicks, so one
    // lost or doubled call fails the test.
    EXPECT_EQ(impressions, kThreads * kEach);
    EXPECT_EQ(clicks, kThreads * kEach);
}

TEST_F(ServiceStartupThreads, AdEventsOnSdkThreadsWhileTheAnalyticsManagerStartsAreDroppedOrDelivered) {
    Decide();
    Torvask::AdManager::Initialize<MAXAdsModule>(); // consent known: started at once, hooks in place
    auto& ads = *Torvask::AdManager::Instance();
    // Fetched before the analytics manager exists. The manager later gets this same cached
    // instance, so the test can watch it from here on.
    auto* firebase = Torvask::ManagerModuleCache::GetModule<FirebaseAnalyticsModule>();

    std::atomic<bool> stop{false};
    std::atomic<int> raised{0};
    std::vector<std::thread> sdkThreads;
    for (int t = 0; t < 2; ++t)
        sdkThreads.emplace_back([&] {
            while (!stop) {
                ads.BannerAdListener->InvokeAdOpening(AdCategory::Banner);
                // Counted after the event has returned, so the count covers only events that have
                // already been handled or dropped.
                raised.fetch_add(1);
            }
        });
    while (raised.load() < 100) std::this_thread::yield();
    // By now at least 100 events have found no analytics manager, so some are sure to have been
    // dropped before this start.
    Torvask::AnalyticsManager::Initialize<FirebaseAnalyticsModule>(); // published while events arrive
    while (firebase->Calls().size() < 100) std::this_thread::yield();
    // Set only after 100 calls have arrived, so the run is sure to include delivered events as
    // well as dropped ones.
    stop = true;
    for (auto& thread : sdkThreads) thread.join();

    const auto calls = firebase->Calls();
    // Both numbers are final after the joins. With 100 or more events dropped at the beginning,
    // the calls number at most raised minus 100.
    EXPECT_LT(calls.size(), static_cast<std::size_t>(raised.load())); // the early ones found no manager
    for (const auto& call : calls) EXPECT_EQ(call, "impression 0");
}

} // namespace startup_order_tests
