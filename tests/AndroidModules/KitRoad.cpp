/*
 * Drives the kit from start-up to a shown interstitial and checks the result in the calls recorded
 * at the Java bridge. The constructor installs a config with two ad units and sets up the consent
 * dialog; a scenario may change the dialog, then calls StartUp and lets Settle alternate between
 * the device's threads and engine frames until the vendors' answers have arrived. After that it
 * reads the recorded calls, their order and their threads. ResetKit clears the kit's shared state
 * and has to run before a KitRoad is built.
 */
#include "KitRoad.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AndroidModules/Adjust/AdjustModule.h"
#include "AndroidModules/FirebaseAnalytics/FirebaseAnalyticsModule.h"
#include "AndroidModules/MAXAds/MAXAdsModule.h"
#include "AndroidModules/MAXAds/MAXAdsPlugin_AndroidTesting.h"
#include "AndroidModules/MAXConsent/GDPRConsentMAXAdsModule.h"
#include "AndroidModules/MAXRemoteConfig/MAXRemoteConfigTesting.h"
#include "AndroidModules/MAXSdk/MAXAdsInitializerTesting.h"
#include "AndroidModules/MAXSdk/MAXAdsModuleBehaviourTesting.h"
#include "Engine/Core/PlayerPrefs.h"
#include "Managers/Ads/AdManager.h"
#include "Managers/Analytics/AnalyticsManager.h"
#include "Managers/Config/AppConfig.h"
#include "Managers/Config/ConfigAssetTesting.h"
#include "Managers/Consent/GDPRConsentManager.h"
#include "Managers/Consent/GDPRConsentManagerTesting.h"
#include "Managers/Consent/GDPRConsentModuleRegistryTesting.h"
#include "Managers/Framework/ManagerBaseTesting.h"
#include "Managers/Framework/ManagerModuleCacheTesting.h"
#include "Managers/Framework/ManagersBehaviourTesting.h"
#include "Managers/Tracking/TrackingManager.h"

using namespace Torvask;
using engine::android::JavaObject;
using ::testing::Contains;
using ::testing::ElementsAre;

namespace android_modules_tests {

// Calls() returns a new vector by value, so moving entries out of it leaves the device's record
// intact for later queries.
std::vector<RoadCall> RoadDevice::CallsTo(const std::string& method) {
    std::vector<RoadCall> out;
    for (auto& c : Calls())
        if (c.method == method) out.push_back(std::move(c));
    return out;
}

std::vector<RoadCall> RoadDevice::CallsTo(const std::string& className, const std::string& method) {
    std::vector<RoadCall> out;
    for (auto& c : Calls())
        if (c.method == method && c.className == className) out.push_back(std::move(c));
    return out;
}

// Also drops the AppConfig and the consent module registration that KitRoad's constructor sets up,
// so calling it between construction and StartUp would undo that setup.
void ResetKit() {
    MAXAdsInitializerTesting::Reset();
    MAXAdsModuleBehaviourTesting::Reset();
    MAXAdsPlugin_AndroidTesting::Reset();
    MAXRemoteConfigTesting::Reset();
    ConfigAssetTesting::Reset<AppConfig>();
    GDPRConsentManagerTesting::Reset();
    GDPRConsentModuleRegistryTesting::Reset();
    ManagerModuleCacheTesting::Reset();
    ManagersBehaviourTesting::Reset();
    ManagerBaseTesting::Reset<AdManager>();
    ManagerBaseTesting::Reset<AnalyticsManager>();
    ManagerBaseTesting::Reset<TrackingManager>();
}

namespace {
AppConfig::MAXAdsAdUnitConfig Unit(const std::string& category, AdType type) {
    AppConfig::MAXAdsAdUnitConfig unit;
    unit.Category = category;
    unit.AdType = type;
    // The scenarios never ask for a load themselves, yet expect the interstitial to be ready after
    // start-up.
    unit.AutoLoad = true;
    unit.AdSize = BannerAdSize::Size_Banner;
    unit.AdUnitId = "unit-" + category;
    return unit;
}
} // namespace

KitRoad::KitRoad(RoadDevice& device, std::function<void()> frame) : _device(device), _frame(std::move(frame)) {
    auto config = std::make_shared<AppConfig>();
    config->MAXAds.Android.AdUnitList = {Unit("Banner", AdType::BannerView), Unit("Interstitial", AdType::Interstitial)};
    ConfigAssetTesting::Reset<AppConfig>(config);
    // The registry is emptied by ResetKit, so each KitRoad registers the module again.
    GDPRConsentMAXAdsModule::RegisterClass();
    // The default is a user who accepts. A scenario that needs another case sets it again before
    // StartUp.
    _device.UseConsentDialog("APPLIES", true);
}

// The banner requests and the level start are made at once, with no frame or wait in between, so
// they are issued before the dialog is answered. The first scenario relies on this to show that
// they are held back until then.
void KitRoad::StartUp() {
    GDPRConsentManager::Initialize();
    TrackingManager::Initialize<AdjustModule>();
    AnalyticsManager::Initialize<FirebaseAnalyticsModule>();
    AdManager::Initialize<MAXAdsModule>();
    AdManager::Instance()->ShowBannerBack(AdCategory::Banner, engine::Color::white());
    AdManager::Instance()->SetBannerAdPosition(AdCategory::Banner, BannerAdPosition::Bottom);
    AdManager::Instance()->ShowBannerAd(AdCategory::Banner);
    AnalyticsManager::Instance()->LogStartLevel("1");
}

// Draining the threads before each frame lets that frame handle what they posted. The last wait
// covers work started by the final frame: Settle(3) steps three frames and waits four times.
void KitRoad::Settle(int frames) {
    for (int i = 0; i < frames; ++i) {
        _device.WaitForIdle();
        _frame();
    }
    _device.WaitForIdle();
}

// Gives the number of calls when the method was not recorded, so callers must compare the result
// with the size before using it as an index.
std::size_t KitRoad::IndexOf(const std::string& method) {
    auto calls = _device.Calls();
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (calls[i].method == method) return i;
    return calls.size();
}

std::vector<std::string> KitRoad::LoggedEvents() {
    std::vector<std::string> names;
    for (const auto& call : _device.CallsTo("com.google.firebase.analytics.FirebaseAnalytics", "logEvent"))
        names.push_back(std::get<std::string>(call.args[0]));
    return names;
}

void KitRoad::ConsentFromTheDialogThenBannerAnalyticsAttributionAndAnInterstitial() {
    StartUp();
    Settle(6);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GDPRConsentManager::PREF_KEY), static_cast<int>(PrivacyStatus::Allowed));

    // Nothing reached a data-collecting vendor call before the dialog's answer.
    const auto answered = IndexOf("onDismiss");
    // A second snapshot, which matches the one IndexOf searched because Settle left the device
    // idle.
    auto calls = _device.Calls();
    ASSERT_LT(answered, calls.size());
    EXPECT_EQ(calls[answered].thread, "sdk");
    // If onDismiss is call 12, calls 0 to 11 are compared with the six names, whatever class they
    // belong to.
    for (std::size_t i = 0; i < answered; ++i)
        for (const char* collecting : {"logEvent", "setUserProperty", "setUserId", "loadAd", "showAd", "registerOnAttributionChangedListener"})
            EXPECT_NE(calls[i].method, collecting) << "call " << i << " came before consent was known";
    // at(0) throws when the call is absent, so a missing call fails the test. Looking at the first
    // call also rules out a vendor that was switched off and only later on.
    EXPECT_TRUE(std::get<bool>(_device.CallsTo("setEnabled").at(0).args[0]));
    EXPECT_TRUE(std::get<bool>(_device.CallsTo("setAnalyticsCollectionEnabled").at(0).args[0]));

    // level_start reached the analytics SDK with its bundle; level_end follows.
    AnalyticsManager::Instance()->LogAchieveLevel("1");
    // There is no Settle after LogAchieveLevel, so its event has to cross the bridge before that
    // method returns.
    auto logged = _device.CallsTo("logEvent");
    // Stops the scenario on a mismatch, so logged[1] below is known to exist.
    ASSERT_EQ(LoggedEvents(), (std::vector<std::string>{"level_start", "level_end"}));
    EXPECT_EQ(logged[0].signature, "(Ljava/lang/String;Landroid/os/Bundle;)V");
    // The argument is a reference to the Java bundle, whose entries are read back in the order
    // they were put: the level first, then the time.
    auto end = _device.BundleEntries(JavaObject(std::get<engine::android::ObjectRef>(logged[1].args[1])));
    ASSERT_EQ(end.size(), 2u);
    EXPECT_EQ(std::get<std::string>(end[0].second), "1");
    EXPECT_EQ(end[1].first, "time");

    // The attribution became the install source.
    bool installSource = false;
    // Other user properties may be set as well, so a match in any of the calls is enough.
    for (const auto& call : _device.CallsTo("setUserProperty"))
        installSource = installSource || (std::get<std::string>(call.args[0]) == "install_source" && std::get<std::string>(call.args[1]) == "Organic");
    EXPECT_TRUE(installSource);
    EXPECT_EQ(_device.CallsTo("onAttributionChanged").at(0).thread, "sdk");

    // A bottom banner over a white back view, shown and refreshing.
    JavaObject adView = _device.BannerView();
    ASSERT_FALSE(adView.IsNull());
    JavaObject container = _device.Parent(adView);
    JavaObject back = _device.FirstChild(container);
    EXPECT_EQ(_device.Visibility(container), 0);
    EXPECT_EQ(_device.Visibility(back), 0);
    // -1 is 0xFFFFFFFF as a signed 32-bit integer, opaque white in Android's ARGB order, and
    // matches the white passed to ShowBannerBack.
    EXPECT_EQ(_device.BackgroundColor(back), -1);
    // Android's Gravity.BOTTOM is 80 and CENTER_HORIZONTAL is 1, so the expected value is 81.
    EXPECT_EQ(_device.Gravity(container), 80 | 1);
    EXPECT_FALSE(_device.TouchReachesGame(back));
    // StartUp makes three separate banner calls; together they may start the refresh only once.
    EXPECT_EQ(_device.CallsTo("startAutoRefresh").size(), 1u);

    // The interstitial before a level load: shown, counted, closed.
    ASSERT_TRUE(AdManager::Instance()->IsInterstitialAdLoaded(AdCategory::Interstitial));
    // A list instead of a flag, so a callback that ran twice would give two entries and fail. The
    // lambda holds it by reference, and Settle gives the callback time to run while the list is
    // still alive.
    std::vector<bool> closed;
    AdManager::Instance()->ShowInterstitial(AdCategory::Interstitial, [&](AdCategory, bool ok) { closed.push_back(ok); });
    Settle(3);
    EXPECT_THAT(closed, ElementsAre(true));
    EXPECT_THAT(LoggedEvents(), Contains("ad_impression_inter"));
    auto shows = _device.CallsTo("com.applovin.mediation.ads.MaxInterstitialAd", "showAd");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].thread, "ui");
    EXPECT_EQ(_device.CallsTo("onAdHidden").at(0).thread, "sdk");
}

void KitRoad::ARefusalSwitchesEverySdkOffAndIsStored() {
    // Replaces the accepting answer from the constructor, and has to come before StartUp begins
    // the consent flow.
    _device.UseConsentDialog("APPLIES", false);
    StartUp();
    Settle(6);
    EXPECT_FALSE(std::get<bool>(_device.CallsTo("setEnabled").at(0).args[0]));
    EXPECT_FALSE(std::get<bool>(_device.CallsTo("setAnalyticsCollectionEnabled").at(0).args[0]));
    // The refusal is passed on to the ad SDK as an explicit false; leaving the call out would make
    // at(0) throw.
    EXPECT_FALSE(std::get<bool>(_device.CallsTo("setHasUserConsent").at(0).args[0]));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GDPRConsentManager::PREF_KEY), static_cast<int>(PrivacyStatus::Rejected));
}

void KitRoad::OutsideTheEeaConsentIsGrantedWithoutADialog() {
    _device.UseConsentDialog("DOES_NOT_APPLY", true);
    StartUp();
    Settle(6);
    // The answer of true set above plays no part, since no dialog is shown to give it.
    EXPECT_TRUE(_device.CallsTo("showConsentDialog").empty());
    EXPECT_TRUE(std::get<bool>(_device.CallsTo("setHasUserConsent").at(0).args[0]));
    // The user was not asked, so no choice is stored, whereas both dialog scenarios find a status
    // under this key.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(GDPRConsentManager::PREF_KEY));
    // The level start logged in StartUp still arrives, and as the first event. front() needs a
    // non-empty list, so this relies on the event having been logged.
    EXPECT_EQ(LoggedEvents().front(), "level_start");
}

} // namespace android_modules_tests
