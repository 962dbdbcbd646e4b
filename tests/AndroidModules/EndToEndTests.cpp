#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AndroidModules/Adjust/AdjustModule.h"
#include "AndroidModules/FirebaseAnalytics/FirebaseAnalyticsModule.h"
#include "AndroidModules/MAXConsent/GDPRConsentMAXAdsModule.h"
#include "AndroidModules/MAXAds/MAXAdsModule.h"
#include "AndroidModulesFixture.h"
#include "Engine/Core/PlayerPrefs.h"
#include "Managers/Ads/AdManager.h"
#include "Managers/Analytics/AnalyticsManager.h"
#include "Managers/Consent/GDPRConsentManager.h"
#include "Managers/Tracking/TrackingManager.h"

using engine::android::JavaCall;
using ::testing::Contains;

namespace android_modules_tests {
namespace {

/// The game's start-up over the simulated device in the vendors' test mode: consent through the
/// ad SDK's dialog (the user in the EEA), then the three managers as the project installer starts them.
class KitOnAndroidThreads : public AndroidModulesTest {
protected:
    KitOnAndroidThreads() {
        UseStandardUnits();
        GDPRConsentMAXAdsModule::RegisterClass();
        sdks->UpdateSettings([](auto& s) {
            s.automaticCallbacks = true;
            s.consentDialogState = "APPLIES";
            s.consentDialogAnswer = true;
        });
    }
    void StartUp() {
        GDPRConsentManager::Initialize();
        TrackingManager::Initialize<AdjustModule>();
        AnalyticsManager::Initialize<FirebaseAnalyticsModule>();
        AdManager::Initialize<MAXAdsModule>();
        AdManager::Instance()->ShowBannerBack(AdCategory::Banner, engine::Color::white());
        AdManager::Instance()->SetBannerAdPosition(AdCategory::Banner, BannerAdPosition::Bottom);
        AdManager::Instance()->ShowBannerAd(AdCategory::Banner);
        AnalyticsManager::Instance()->LogStartLevel("1");
    }
    std::size_t IndexOf(const std::string& method) {
        auto calls = android->Calls();
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i].method == method) return i;
        return calls.size();
    }
    std::vector<std::string> LoggedEvents() {
        std::vector<std::string> names;
        for (const auto& call : android->CallsTo("com.google.firebase.analytics.FirebaseAnalytics", "logEvent"))
            names.push_back(std::get<std::string>(call.args[0]));
        return names;
    }
};

TEST_F(KitOnAndroidThreads, ConsentFromTheDialogThenBannerAnalyticsAttributionAndAnInterstitial) {
    StartUp();
    Settle(6);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GDPRConsentManager::PREF_KEY), static_cast<int>(PrivacyStatus::Allowed));

    // Nothing reached a data-collecting vendor call before the dialog's answer.
    const auto answered = IndexOf("onDismiss");
    auto calls = android->Calls();
    ASSERT_LT(answered, calls.size());
    for (std::size_t i = 0; i < answered; ++i)
        for (const char* collecting : {"logEvent", "setUserProperty", "setUserId", "loadAd", "showAd", "registerOnAttributionChangedListener"})
            EXPECT_NE(calls[i].method, collecting) << "call " << i << " came before consent was known";
    EXPECT_TRUE(std::get<bool>(android->CallsTo("setEnabled").at(0).args[0]));
    EXPECT_TRUE(std::get<bool>(android->CallsTo("setAnalyticsCollectionEnabled").at(0).args[0]));

    // level_start reached the analytics SDK with its bundle; level_end follows.
    AnalyticsManager::Instance()->LogAchieveLevel("1");
    auto logged = android->CallsTo("logEvent");
    ASSERT_EQ(LoggedEvents(), (std::vector<std::string>{"level_start", "level_end"}));
    auto end = android->BundleEntries(JavaObject(std::get<engine::android::ObjectRef>(logged[1].args[1])));
    ASSERT_EQ(end.size(), 2u);
    EXPECT_EQ(std::get<std::string>(end[0].second), "1");
    EXPECT_EQ(end[1].first, "time");

    // The attribution became the install source.
    bool installSource = false;
    for (const auto& call : android->CallsTo("setUserProperty"))
        installSource = installSource || (std::get<std::string>(call.args[0]) == "install_source" && std::get<std::string>(call.args[1]) == "Organic");
    EXPECT_TRUE(installSource);

    // A bottom banner over a white back view, shown and refreshing.
    JavaObject adView = android->Objects("com.applovin.mediation.ads.MaxAdView").at(0);
    JavaObject container = engine::android::detail::WrapObject(android->Peek(adView, "parent"));
    JavaObject back = engine::android::detail::WrapObject(std::get<engine::android::ArrayRef>(android->Peek(container, "children"))->elements[0]);
    EXPECT_EQ(std::get<std::int32_t>(android->Peek(container, "visibility")), 0);
    EXPECT_EQ(std::get<std::int32_t>(android->Peek(back, "visibility")), 0);
    EXPECT_EQ(std::get<std::int32_t>(android->Peek(back, "backgroundColor")), -1);
    JavaObject position = engine::android::detail::WrapObject(android->Peek(container, "layoutParams"));
    EXPECT_EQ(std::get<std::int32_t>(android->Peek(position, "gravity")), 80 | 1);
    EXPECT_FALSE(android->TouchReachesGame(back));

    // The interstitial before a level load: shown, counted, closed.
    ASSERT_TRUE(AdManager::Instance()->IsInterstitialAdLoaded(AdCategory::Interstitial));
    std::vector<bool> closed;
    AdManager::Instance()->ShowInterstitial(AdCategory::Interstitial, [&](AdCategory, bool ok) { closed.push_back(ok); });
    Settle(3);
    EXPECT_THAT(closed, ElementsAre(true));
    EXPECT_THAT(LoggedEvents(), Contains("ad_impression_inter"));
    EXPECT_EQ(android->CallsTo("com.applovin.mediation.ads.MaxInterstitialAd", "showAd").size(), 1u);
    EXPECT_EQ(android->CallsTo("com.applovin.mediation.ads.MaxInterstitialAd", "showAd")[0].thread, android->uiThreadId());
}

TEST_F(KitOnAndroidThreads, ARefusalSwitchesEverySdkOffAndIsStored) {
    sdks->UpdateSettings([](auto& s) { s.consentDialogAnswer = false; });
    StartUp();
    Settle(6);
    EXPECT_FALSE(std::get<bool>(android->CallsTo("setEnabled").at(0).args[0]));
    EXPECT_FALSE(std::get<bool>(android->CallsTo("setAnalyticsCollectionEnabled").at(0).args[0]));
    EXPECT_FALSE(std::get<bool>(android->CallsTo("setHasUserConsent").at(0).args[0]));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GDPRConsentManager::PREF_KEY), static_cast<int>(PrivacyStatus::Rejected));
}

TEST_F(KitOnAndroidThreads, OutsideTheEeaConsentIsGrantedWithoutADialog) {
    sdks->UpdateSettings([](auto& s) { s.consentDialogState = "DOES_NOT_APPLY"; });
    StartUp();
    Settle(6);
    EXPECT_TRUE(android->CallsTo("showConsentDialog").empty());
    EXPECT_TRUE(std::get<bool>(android->CallsTo("setHasUserConsent").at(0).args[0]));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(GDPRConsentManager::PREF_KEY));
    EXPECT_EQ(LoggedEvents().front(), "level_start");
}

} // namespace
} // namespace android_modules_tests
