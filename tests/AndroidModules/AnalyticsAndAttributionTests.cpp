/*
 * Checks the Firebase and Adjust modules through the Java calls they make and the callbacks they
 * receive. For Firebase, a logging call on the module becomes a bundle and a logEvent call, which
 * the fixture reads back as names and typed entries without waiting, since the calls are made
 * directly. For Adjust, consent and a listener are passed to the SDK, and simulated attribution
 * changes return through the conversion callback on the SDK's thread. Java exceptions in both
 * modules are expected to reach the caller.
 */
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AndroidModules/Adjust/AdjustModule.h"
#include "AndroidModules/FirebaseAnalytics/Firebase.h"
#include "AndroidModules/FirebaseAnalytics/FirebaseAnalyticsModule.h"
#include "AndroidModulesFixture.h"
#include "Engine/Android/JavaException.h"
#include "Engine/Errors/Exceptions.h"

namespace android_modules_tests {
namespace {

/// One logged event as the analytics SDK received it: its name and its bundle's entries.
struct Logged {
    std::string name;
    // A list rather than a map, because tests check entries by position. The values keep the type
    // they were sent with, so std::get tells a double from an integer.
    std::vector<std::pair<std::string, JavaValue>> bundle;
};

// Initialises the module before each test body, so a test of the state before start has to build a
// module of its own.
class FirebaseModuleTest : public AndroidModulesTest {
protected:
    FirebaseModuleTest() { module.OnInitialize(); }
    // Returns the logEvent calls recorded so far, in call order. Argument 0 is the event's name
    // and argument 1 a reference to its bundle, whose entries are looked up here.
    std::vector<Logged> Events() {
        std::vector<Logged> events;
        for (const auto& call : android->CallsTo("com.google.firebase.analytics.FirebaseAnalytics", "logEvent"))
            events.push_back({std::get<std::string>(call.args[0]),
                              android->BundleEntries(JavaObject(std::get<engine::android::ObjectRef>(call.args[1])))});
        return events;
    }
    static std::vector<std::string> Names(const std::vector<Logged>& events) {
        std::vector<std::string> names;
        for (const auto& e : events) names.push_back(e.name);
        return names;
    }
    FirebaseAnalyticsModule module;
};

// The level is sent as text even when it looks like a number, while the time is sent as a double
// through putDouble, the D in the descriptor.
TEST_F(FirebaseModuleTest, LevelEventsCarryTheirParametersAsTextAndDouble) {
    EXPECT_TRUE(Firebase::initialized());
    module.LogStartLevel("3");
    module.LogAchieveLevel("3", 12.5);
    auto events = Events();
    ASSERT_THAT(Names(events), ElementsAre("level_start", "level_end"));
    // ASSERT stops the test here, because the unchecked indexing below would otherwise read past
    // the end.
    ASSERT_EQ(events[1].bundle.size(), 2u);
    EXPECT_EQ(events[0].bundle.at(0).first, "level");
    EXPECT_EQ(std::get<std::string>(events[0].bundle.at(0).second), "3");
    EXPECT_EQ(std::get<std::string>(events[1].bundle[0].second), "3");
    EXPECT_EQ(events[1].bundle[1].first, "time");
    EXPECT_EQ(std::get<double>(events[1].bundle[1].second), 12.5);
    EXPECT_EQ(android->CallsTo("putDouble").at(0).signature, "(Ljava/lang/String;D)V");
    EXPECT_EQ(android->CallsTo("logEvent").at(0).signature, "(Ljava/lang/String;Landroid/os/Bundle;)V");
}

// Each ad event is followed by a second one whose name ends in the kind of ad. Type 9 has no such
// name, so four calls give seven events.
TEST_F(FirebaseModuleTest, AdEventsAreFollowedByTheirKindsCompanion) {
    module.LogAdImpression(AdType::Interstitial);
    module.LogAdImpression(AdType::BannerView);
    module.LogAdClick(AdType::RewardBasedVideo);
    module.LogAdClick(static_cast<AdType>(9));
    auto events = Events();
    EXPECT_THAT(Names(events), ElementsAre("ad_impression", "ad_impression_inter", "ad_impression", "ad_impression_banner", "ad_click",
                                           "ad_click_reward", "ad_click"));
    EXPECT_EQ(std::get<std::string>(events[0].bundle.at(0).second), "Interstitial");
    EXPECT_TRUE(events[1].bundle.empty()) << "a companion event goes out with an empty bundle";
    // A type without a name is sent as its number in text form.
    EXPECT_EQ(std::get<std::string>(events[6].bundle.at(0).second), "9");
}

// The parameters keep this order and these types: text, text, double, 32-bit integer, text.
TEST_F(FirebaseModuleTest, PurchasesCarryFiveTypedParameters) {
    IAPMetadata product;
    product.ProductId = "coins_100";
    // 99 with two decimal places is 0.99, which must reach the bundle as exactly that double.
    product.LocalizedPrice = Decimal{99, 2};
    product.CurrencyCode = "EUR";
    module.LogPurchase(product);
    auto events = Events();
    ASSERT_THAT(Names(events), ElementsAre("purchase"));
    const auto& bundle = events[0].bundle;
    ASSERT_EQ(bundle.size(), 5u);
    EXPECT_EQ(bundle[0].first, "content_id");
    EXPECT_EQ(std::get<std::string>(bundle[0].second), "coins_100");
    EXPECT_EQ(std::get<std::string>(bundle[1].second), "inapp");
    EXPECT_EQ(std::get<double>(bundle[2].second), 0.99);
    EXPECT_EQ(std::get<std::int32_t>(bundle[3].second), 1);
    EXPECT_EQ(bundle[4].first, "currency");
    EXPECT_EQ(std::get<std::string>(bundle[4].second), "EUR");
}

// Parameters are put into the bundle one after another, so the second "a" replaces the first along
// with its type: the entry ends as the 32-bit 7, not the 64-bit 2^40. A null text is kept as an
// entry holding Java null.
TEST_F(FirebaseModuleTest, EveryParameterTypeAndAbsentTextsReachTheBundle) {
    module.LogEvent("custom", {AnalyticsParameter("a", std::int64_t{1} << 40), AnalyticsParameter("b", static_cast<const char*>(nullptr)),
                               AnalyticsParameter("a", std::int32_t{7})});
    module.LogEvent("bare");
    auto events = Events();
    ASSERT_EQ(events.size(), 2u);
    ASSERT_EQ(events[0].bundle.size(), 2u) << "a later parameter of one name wins";
    EXPECT_EQ(std::get<std::int32_t>(events[0].bundle[0].second), 7);
    EXPECT_TRUE(engine::android::IsNull(events[0].bundle[1].second));
    // The first "a" was still written with putLong, so the replacing happens in the bundle and the
    // module does not filter duplicates.
    EXPECT_EQ(android->CallsTo("putLong").size(), 1u);
    // An event without parameters is still sent with a bundle, an empty one.
    EXPECT_TRUE(events[1].bundle.empty());
}

TEST_F(FirebaseModuleTest, UserPropertiesAndTheCollectionSwitch) {
    module.SetInstallSource("Organic");
    module.SetUserId("player-1");
    module.SetPrivacyStatus(false);
    auto property = android->CallsTo("setUserProperty");
    ASSERT_EQ(property.size(), 1u);
    EXPECT_EQ(std::get<std::string>(property[0].args[0]), "install_source");
    EXPECT_EQ(std::get<std::string>(property[0].args[1]), "Organic");
    // One call comes from OnInitialize() and one from the switch; setting the user property and
    // the user id reuses the stored instance.
    EXPECT_EQ(android->CallsTo("getInstance").size(), 2u) << "the switch fetches the instance afresh";
    EXPECT_FALSE(std::get<bool>(android->CallsTo("setAnalyticsCollectionEnabled").at(0).args[0]));
}

// Logging does not swallow errors, so callers have to expect a JavaException from the SDK.
TEST_F(FirebaseModuleTest, ASdkFailureReachesTheCaller) {
    android->FailCall("com.google.firebase.analytics.FirebaseAnalytics", "logEvent");
    EXPECT_THROW(module.LogEvent("level_start"), engine::android::JavaException);
    // The fixture's module is already initialised, yet this one still refuses, so readiness
    // belongs to each module. The different exception type shows that the failing logEvent was not
    // reached.
    FirebaseAnalyticsModule early;
    EXPECT_THROW(early.LogEvent("before start"), engine::InvalidOperationException);
}

// Leaves OnInitialize() to the tests that need it, and collects each reported network with the
// thread it arrived on.
class AdjustModuleThreads : public AndroidModulesTest {
protected:
    AdjustModule module;
    // Guards conversions, which the callback fills on the SDK's thread while the test reads it on
    // its own.
    std::mutex lock;
    std::vector<std::pair<std::string, std::thread::id>> conversions;
    // The returned callback captures the fixture, so it must not be called once the test object is
    // gone.
    TrackingModule::ConversionCallback Record() {
        return [this](const std::string& network) {
            std::lock_guard guard(lock);
            conversions.emplace_back(network, std::this_thread::get_id());
        };
    }
};

// The order is the point: consent must be the first call the SDK sees, so that a refusal is in
// force before attribution can be reported to the listener.
TEST_F(AdjustModuleThreads, ARefusedConsentSwitchesTheSdkOffBeforeTheListenerIsRegistered) {
    module.OnInitialize();
    module.SetPrivacyStatus(false);
    module.SetOnConversion(Record());
    auto calls = android->Calls();
    // Only the first two calls matter, so further ones are allowed.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].className, "com.adjust.sdk.Adjust");
    EXPECT_EQ(calls[0].method, "setEnabled");
    EXPECT_FALSE(std::get<bool>(calls[0].args[0]));
    EXPECT_EQ(calls[1].className, "com.torvask.adjust.AdjustActivity");
    EXPECT_EQ(calls[1].method, "registerOnAttributionChangedListener");
    EXPECT_EQ(calls[1].signature, "(Lcom/torvask/adjust/AdjustAttributionChangedListener;)V");
}

// Three changes are reported but only two conversions are expected: the one without a network
// leaves a warning and does not invoke the callback.
TEST_F(AdjustModuleThreads, EachAttributionChangeReportsItsNetworkOnTheCallingThread) {
    module.SetOnConversion(Record());
    sdks->ReportAttribution("Google Ads");
    sdks->ReportAttribution(std::nullopt);
    sdks->ReportAttribution("Facebook Installs");
    android->WaitForIdle();
    std::lock_guard guard(lock);
    ASSERT_EQ(conversions.size(), 2u);
    EXPECT_EQ(conversions[0].first, "Google Ads");
    EXPECT_EQ(conversions[1].first, "Facebook Installs");
    EXPECT_EQ(conversions[0].second, sdks->sdkThreadId());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "change without a network name"));
}

// A class missing on the Java side surfaces as a JavaException from SetOnConversion() itself, so
// the caller learns at once that no listener was registered.
TEST_F(AdjustModuleThreads, AMissingAndroidClassReachesTheCaller) {
    android->FailCall("com.torvask.adjust.AdjustActivity", "registerOnAttributionChangedListener", "java.lang.NoClassDefFoundError",
                      "com/torvask/adjust/AdjustActivity");
    EXPECT_THROW(module.SetOnConversion(Record()), engine::android::JavaException);
}

} // namespace
} // namespace android_modules_tests
