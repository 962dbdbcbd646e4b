/*
 * Runs the inert ad plugin and the Android one against a simulated Java side that records calls
 * and object state. Android tests configure ad units, have the plugin create their ad objects on
 * the UI thread, and then either inspect those records or fire SDK callbacks at the listener
 * proxies. What the plugin reports back is gathered by a recorder subscribed to its hubs, which
 * notes the text, category and thread of an event. Work for the UI thread must be waited for with
 * WaitForIdle() before its effects are read, and a full-screen close raised on another thread also
 * needs a Frame().
 */
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AndroidModules/MAXSdk/MAXAdsModuleBehaviour.h"
#include "AndroidModules/MAXAds/MAXAdsPlugin_Android.h"
#include "AndroidModules/MAXAds/MAXAdsPlugin_Stub.h"
#include "AndroidModulesFixture.h"
#include "Engine/Android/AndroidBridge.h"

namespace android_modules_tests {
namespace {

/// Every event raised on a plugin's three hubs, with the thread it was raised on.
class HubRecorder {
public:
    struct Raised {
        std::string what;
        AdCategory category;
        std::thread::id thread;
    };

    // Replaces the plugin's hubs with new ones, so it has to run before the events a test wants to
    // see. The handlers capture this, so the recorder must stay alive while the plugin can still
    // raise events.
    void Attach(MAXAdsPlugin& plugin) {
        plugin.BannerAdListener = std::make_shared<AdListener>();
        plugin.InterstitialAdListener = std::make_shared<AdListener>();
        plugin.RewardedVideoAdListener = std::make_shared<VideoAdListener>();
        Record(*plugin.BannerAdListener, "banner");
        Record(*plugin.InterstitialAdListener, "interstitial");
        Record(*plugin.RewardedVideoAdListener, "rewarded");
        // Record() takes the plain AdListener, so the reward event of the video hub is subscribed
        // separately.
        plugin.RewardedVideoAdListener->OnAdRewarded.Subscribe([this](AdCategory c) { Add("rewarded rewarded", c); });
    }
    // Returns a copy made under the lock, so a test can walk the events while another thread is
    // still adding to them.
    std::vector<Raised> events() const {
        std::lock_guard lock(_lock);
        return _events;
    }
    // Leaves the locking to events(); taking _lock here as well would deadlock, because std::mutex
    // is not recursive.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& e : events()) result.push_back(e.what);
        return result;
    }

private:
    // Each text is the kind, a space and the event, and a failure also carries its message, as in
    // "banner failed: Failed to load banner ad.".
    void Record(AdListener& hub, const std::string& kind) {
        hub.OnAdLoaded.Subscribe([this, kind](AdCategory c) { Add(kind + " loaded", c); });
        hub.OnAdFailedToLoad.Subscribe([this, kind](AdCategory c, const std::string& m) { Add(kind + " failed: " + m, c); });
        hub.OnAdOpening.Subscribe([this, kind](AdCategory c) { Add(kind + " opening", c); });
        hub.OnAdClosed.Subscribe([this, kind](AdCategory c) { Add(kind + " closed", c); });
        hub.OnAdLeavingApplication.Subscribe([this, kind](AdCategory c) { Add(kind + " leaving", c); });
    }
    // Runs inside the hub's handler, so get_id() gives the thread on which the handler was called.
    void Add(std::string what, AdCategory c) {
        std::lock_guard lock(_lock);
        _events.push_back({std::move(what), c, std::this_thread::get_id()});
    }
    // Guards _events, which SDK callbacks fill from their own thread; mutable so that the const
    // events() can lock it.
    mutable std::mutex _lock;
    std::vector<Raised> _events;
};

/// The inert plugin with its raiser reachable.
class ProbePlugin final : public MAXAdsPlugin_Stub {
public:
    using MAXAdsPlugin::adListenerInvoker;
};

// The stub answers inside the call itself: a load fails and a show closes with no opening before
// it. The texts are compared whole, and the rewarded one has no full stop at its end.
TEST(AdsPluginStub, LoadsFailAtOnceWithTheFixedTextsAndNothingIsEverReady) {
    auto stub = std::make_shared<ProbePlugin>();
    HubRecorder hubs;
    hubs.Attach(*stub);
    stub->LoadBannerAd(AdCategory::Banner);
    stub->LoadInterstitialAd(AdCategory::Interstitial);
    stub->LoadRewardBasedVideoAd(AdCategory::Banner);
    stub->ShowInterstitialAd(AdCategory::Interstitial);
    stub->ShowRewardBasedVideoAd(AdCategory::Banner);
    EXPECT_THAT(hubs.names(), ElementsAre("banner failed: Failed to load banner ad.", "interstitial failed: Failed to load interstitial ad.",
                                          "rewarded failed: Failed to load rewarded video ad", "interstitial closed", "rewarded closed"));
    // The last event is the rewarded close, and it carries the category the caller passed in,
    // whatever the type of the ad.
    EXPECT_EQ(hubs.events().back().category, AdCategory::Banner);
    for (const auto& e : hubs.events()) EXPECT_EQ(e.thread, std::this_thread::get_id());
    EXPECT_FALSE(stub->IsInterstitialAdLoaded(AdCategory::Interstitial));
    EXPECT_FALSE(stub->IsRewardBasedVideoAdLoaded(AdCategory::Banner));
    EXPECT_EQ(stub->GetBannerViewSize(AdCategory::Banner), (BannerViewSize{0, 0}));
}

// Calls the raiser directly to check its routing. A reward for a banner or an interstitial is
// dropped, and so are an ad type of 7 and a callback type of 9, rather than landing on some other
// hub.
TEST(AdsPluginStub, RewardsAreRaisedOnlyOnTheRewardedHub) {
    auto stub = std::make_shared<ProbePlugin>();
    HubRecorder hubs;
    hubs.Attach(*stub);
    using Type = MAXAdsPlugin::CallbackType;
    stub->adListenerInvoker(AdCategory::Banner, AdType::BannerView, Type::AdRewarded);
    stub->adListenerInvoker(AdCategory::Banner, AdType::Interstitial, Type::AdRewarded);
    stub->adListenerInvoker(AdCategory::Banner, static_cast<AdType>(7), Type::AdLoaded);
    stub->adListenerInvoker(AdCategory::Banner, AdType::BannerView, static_cast<Type>(9));
    EXPECT_TRUE(hubs.names().empty());
    stub->adListenerInvoker(AdCategory::Banner, AdType::RewardBasedVideo, Type::AdRewarded);
    EXPECT_THAT(hubs.names(), ElementsAre("rewarded rewarded"));
}

// Base for the Android plugin tests. A test first sets its units with UseUnits(), then calls
// CreateAll() when it needs ad objects, or Make() when the plugin alone is enough.
class AndroidPluginTest : public AndroidModulesTest {
protected:
    AndroidPluginTest() {
        MAXAdsModuleBehaviour::Initialize();
    }
    // Attaches the hubs before any ad object exists, so that even a failure during creation would
    // be recorded.
    void Make() {
        plugin = std::make_shared<MAXAdsPlugin_Android>();
        hubs.Attach(*plugin);
    }
    /// Creates the ad objects of the configured units and waits for the UI thread.
    void CreateAll() {
        // An existing plugin is reused; a test that wants a fresh one resets the pointer first.
        if (!plugin) Make();
        for (const auto& unit : AppConfig::Instance()->MAXAds.Android.AdUnitList)
            plugin->InitializeAd(*ParseAdCategory(unit.Category), unit);
        // InitializeAd() only queues the creation, so without this wait the objects might not
        // exist yet when a test looks them up.
        android->WaitForIdle();
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. With no object
    // it returns an empty JavaObject, and with several it returns the last.
    JavaObject Only(const std::string& className) {
        auto objects = android->Objects(className);
        EXPECT_EQ(objects.size(), 1u) << className;
        return objects.empty() ? JavaObject() : objects.back();
    }
    // Gives the proxy that the plugin registered on the ad, which is what Fire() needs to play the
    // part of the SDK.
    JavaObject ListenerOf(const JavaObject& ad) { return engine::android::detail::WrapObject(android->Peek(ad, "listener")); }
    // The lambda holds copies, so it does not depend on the caller's temporaries. Tests read the
    // hubs straight after this call and so rely on OnSdkThread() returning only once the callback
    // has run.
    void Fire(const JavaObject& proxy, const std::string& method, std::vector<JavaValue> args = {}) {
        OnSdkThread([this, proxy, method, args] { android->FireProxy(proxy, method, args); });
    }
    // std::get throws if the state holds another type, so a wrongly typed value fails the test
    // instead of being converted.
    int IntState(const JavaObject& object, const std::string& name) { return std::get<std::int32_t>(android->Peek(object, name)); }
    JavaObject ObjectState(const JavaObject& object, const std::string& name) {
        return engine::android::detail::WrapObject(android->Peek(object, name));
    }

    // Null until Make() has run.
    std::shared_ptr<MAXAdsPlugin_Android> plugin;
    HubRecorder hubs;
};

class BannerViewThreads : public AndroidPluginTest {};

// A banner is two views inside one container: position and visibility belong to the container,
// while the colour belongs to the back view. Children are drawn in list order, so the back view
// has to be element 0.
TEST_F(BannerViewThreads, ANewBannerIsAttachedHiddenAtTheTopCentreOverAHiddenWhiteBackView) {
    UseUnits({Unit("Banner", AdType::BannerView)});
    CreateAll();
    JavaObject adView = Only("com.applovin.mediation.ads.MaxAdView");
    JavaObject container = ObjectState(adView, "parent");
    ASSERT_TRUE(container);
    // Kept in a variable because list below is a reference into the array it holds.
    auto children = android->Peek(container, "children");
    auto& list = std::get<engine::android::ArrayRef>(children)->elements;
    ASSERT_EQ(list.size(), 2u);
    JavaObject back = engine::android::detail::WrapObject(list[0]);
    EXPECT_EQ(engine::android::detail::WrapObject(list[1]), adView) << "the ad view is drawn above the back view";

    // 8 is Android's View.GONE, so the container neither shows nor takes up space until
    // ShowBannerAd() sets it to 0, VISIBLE.
    EXPECT_EQ(IntState(container, "visibility"), 8);
    EXPECT_EQ(IntState(back, "visibility"), 8);
    // As a signed 32-bit colour, -1 is 0xFFFFFFFF, which is opaque white.
    EXPECT_EQ(IntState(back, "backgroundColor"), -1);
    // Refreshing stays off while the banner is hidden and is turned on by ShowBannerAd().
    EXPECT_FALSE(std::get<bool>(android->Peek(adView, "autoRefresh")));
    JavaObject position = ObjectState(container, "layoutParams");
    // Android's Gravity.TOP is 48 and CENTER_HORIZONTAL is 1. Below, a width of -1 is MATCH_PARENT
    // and a height of -2 is WRAP_CONTENT.
    EXPECT_EQ(IntState(position, "gravity"), 48 | 1);
    EXPECT_EQ(IntState(position, "width"), -1);
    EXPECT_EQ(IntState(position, "height"), -2);

    auto created = android->CallsTo("com.applovin.mediation.ads.MaxAdView", "<init>");
    ASSERT_EQ(created.size(), 1u);
    // The JNI descriptor selects the constructor taking a String and an Activity; constructors are
    // described as returning V, void.
    EXPECT_EQ(created[0].signature, "(Ljava/lang/String;Landroid/app/Activity;)V");
    EXPECT_EQ(std::get<std::string>(created[0].args[0]), "unit-Banner");
    // Android views may be touched only on the thread that owns them, so each of these calls,
    // whatever its class, must have been made on the UI thread.
    for (const char* method : {"<init>", "setListener", "addView", "addContentView", "stopAutoRefresh", "setBackgroundColor"})
        for (const auto& call : android->CallsTo(method)) EXPECT_EQ(call.thread, android->uiThreadId()) << method;
    EXPECT_EQ(android->Proxies("com.applovin.mediation.MaxAdViewAdListener").size(), 1u);
}

// One density and banner size with the pixels expected for them; a width of -1 is MATCH_PARENT and
// is not scaled.
struct PixelCase {
    float density;
    BannerAdSize size;
    int width, height;
};

// Pixels are density * value + 0.5, cut to a whole number. At 2.625 a height of 50 gives 131.25 +
// 0.5 = 131.75, so 131, and a height of 90 gives 236.25 + 0.5 = 236.75, so 236.
TEST_F(BannerViewThreads, AdViewSizesBecomePixelsAsDensityTimesValuePlusAHalfTruncated) {
    const PixelCase cases[] = {
        {2.0f, BannerAdSize::Size_Rectangle, 600, 500},
        {2.0f, BannerAdSize::Size_Banner, -1, 100},
        {2.625f, BannerAdSize::Size_Banner, -1, 131},
        {2.625f, BannerAdSize::Size_LargeBanner, 1911, 236},
    };
    for (const auto& c : cases) {
        // The density has to be set before CreateAll(), because the pixel sizes are worked out
        // while the ad view is being created.
        android->UpdateSettings([&](auto& s) { s.density = c.density; });
        UseUnits({Unit("Banner", AdType::BannerView, true, c.size)});
        // Without the reset CreateAll() would keep the plugin of the previous case.
        plugin.reset();
        CreateAll();
        // Ad views of earlier cases may still be listed, so the newest is taken rather than
        // calling Only().
        JavaObject adView = android->Objects("com.applovin.mediation.ads.MaxAdView").back();
        JavaObject params = ObjectState(adView, "layoutParams");
        EXPECT_EQ(IntState(params, "width"), c.width) << c.density;
        EXPECT_EQ(IntState(params, "height"), c.height) << c.density;
    }
}

// Named positions change only where the container is anchored, while an offset anchors it at the
// top left and moves it by margins.
TEST_F(BannerViewThreads, PositionsSetTheContainersGravityOrItsMargins) {
    UseUnits({Unit("Banner", AdType::BannerView)});
    android->UpdateSettings([](auto& s) { s.density = 1.5f; });
    CreateAll();
    JavaObject container = ObjectState(Only("com.applovin.mediation.ads.MaxAdView"), "parent");
    // 80 is Gravity.BOTTOM, 3 LEFT, 5 RIGHT and 17 CENTER. The value 9 comes last, after Center,
    // so its 0 shows that an unknown position clears the gravity instead of keeping the previous
    // one.
    const std::pair<BannerAdPosition, int> gravities[] = {
        {BannerAdPosition::Top, 48 | 1},      {BannerAdPosition::Bottom, 80 | 1},   {BannerAdPosition::TopLeft, 48 | 3},
        {BannerAdPosition::TopRight, 48 | 5}, {BannerAdPosition::BottomLeft, 80 | 3}, {BannerAdPosition::BottomRight, 80 | 5},
        {BannerAdPosition::Center, 17},       {static_cast<BannerAdPosition>(9), 0},
    };
    for (auto [position, gravity] : gravities) {
        plugin->SetBannerAdPosition(AdCategory::Banner, position);
        // The change is applied on the UI thread, so the layout parameters are read only after
        // waiting, and looked up again on each pass.
        android->WaitForIdle();
        EXPECT_EQ(IntState(ObjectState(container, "layoutParams"), "gravity"), gravity) << static_cast<int>(position);
    }
    // Offsets are given in density-independent pixels and scaled like sizes: at density 1.5, 10
    // becomes 15 and 20 becomes 30. The top left gravity makes the left and top margins count from
    // that corner.
    plugin->SetBannerAdPosition(AdCategory::Banner, 10, 20);
    android->WaitForIdle();
    JavaObject offset = ObjectState(container, "layoutParams");
    EXPECT_EQ(IntState(offset, "gravity"), 48 | 3);
    EXPECT_EQ(IntState(offset, "width"), -2);
    EXPECT_EQ(IntState(offset, "height"), -2);
    EXPECT_EQ((std::vector<int>{IntState(offset, "leftMargin"), IntState(offset, "topMargin"), IntState(offset, "rightMargin"),
                                IntState(offset, "bottomMargin")}),
              (std::vector<int>{15, 30, 0, 0}));
}

// Sizes need only the configured units, so Make() is enough and no ad object is created. A
// category whose unit is not a banner measures 0 by 0.
TEST_F(BannerViewThreads, BannerSizesAreMeasuredInDensityIndependentPixels) {
    UseUnits({Unit("Banner", AdType::BannerView), Unit("Interstitial", AdType::Interstitial),
              Unit("Smart", AdType::BannerView, true, BannerAdSize::Size_SmartBanner)});
    Make();
    EXPECT_EQ(plugin->GetBannerViewSize(AdCategory::Banner), (BannerViewSize{411, 50}));
    EXPECT_EQ(plugin->GetBannerViewSize(AdCategory::Interstitial), (BannerViewSize{0, 0}));
    // The smart banner switches at a smallest width of 600: 600 itself gives 728 by 90, while 599
    // gives full width by 50. The same plugin gives both answers, so the setting is read again on
    // each query.
    android->UpdateSettings([](auto& s) { s.smallestScreenWidthDp = 600; });
    EXPECT_EQ(plugin->GetBannerViewSize(BannerAdSize::Size_SmartBanner), (BannerViewSize{728, 90}));
    android->UpdateSettings([](auto& s) { s.smallestScreenWidthDp = 599; });
    EXPECT_EQ(plugin->GetBannerViewSize(BannerAdSize::Size_SmartBanner), (BannerViewSize{-1, 50}));
    EXPECT_EQ(plugin->GetBannerViewSize(BannerAdSize::Size_Rectangle), (BannerViewSize{300, 250}));
    // The metrics are read on the caller's thread, which lets the size be returned directly
    // without waiting for the UI thread.
    for (const auto& call : android->CallsTo("getDisplayMetrics")) EXPECT_EQ(call.thread, std::this_thread::get_id());
}

TEST_F(BannerViewThreads, TheBackColourIsPackedAsArgbWithEachChannelClamped) {
    EXPECT_EQ(MAXAdsPlugin_Android::PackColor({1.0f, 0.0f, 0.0f, 0.5f}), static_cast<std::int32_t>(0x7FFF0000u));
    EXPECT_EQ(MAXAdsPlugin_Android::PackColor(engine::Color::white()), -1);
    EXPECT_EQ(MAXAdsPlugin_Android::PackColor({0.2f, 0.4f, 0.6f, 1.0f}), static_cast<std::int32_t>(0xFF336699u));
    // Channels outside 0..1 stay in their own byte.
    EXPECT_EQ(MAXAdsPlugin_Android::PackColor({1.5f, -0.5f, 2.0f, 1.0f}), static_cast<std::int32_t>(0xFFFF00FFu));
    // Green at 3.0 is clamped to 0xFF and alpha at -1.0 to 0x00; unclamped, 3.0 * 255 = 765 would
    // not fit in one byte.
    EXPECT_EQ(MAXAdsPlugin_Android::PackColor({0.0f, 3.0f, 0.0f, -1.0f}), static_cast<std::int32_t>(0x0000FF00u));
}

// Follows one banner through load, show and hide. Loading and showing are separate commands, and
// the back view has its own pair of show and hide calls.
TEST_F(BannerViewThreads, AShownBannerRefreshesAndItsBackViewSwallowsTouches) {
    UseUnits({Unit("Banner", AdType::BannerView)});
    CreateAll();
    JavaObject adView = Only("com.applovin.mediation.ads.MaxAdView");
    JavaObject container = ObjectState(adView, "parent");
    JavaObject back = engine::android::detail::WrapObject(std::get<engine::android::ArrayRef>(android->Peek(container, "children"))->elements[0]);

    plugin->LoadBannerAd(AdCategory::Banner);
    android->WaitForIdle();
    EXPECT_EQ(android->CallsTo("com.applovin.mediation.ads.MaxAdView", "loadAd").size(), 1u);
    EXPECT_EQ(IntState(container, "visibility"), 8) << "a load alone does not show the banner";

    plugin->ShowBannerAd(AdCategory::Banner);
    plugin->ShowBannerBack(AdCategory::Banner, {1.0f, 0.0f, 0.0f, 0.5f});
    android->WaitForIdle();
    EXPECT_EQ(IntState(container, "visibility"), 0);
    EXPECT_TRUE(std::get<bool>(android->Peek(adView, "autoRefresh")));
    EXPECT_EQ(IntState(back, "backgroundColor"), static_cast<std::int32_t>(0x7FFF0000u));
    // While the back is shown, a touch on it stops there instead of reaching the game underneath;
    // HideBannerBack() lets touches through again.
    EXPECT_FALSE(android->TouchReachesGame(back));

    plugin->HideBannerBack(AdCategory::Banner);
    android->WaitForIdle();
    EXPECT_TRUE(android->TouchReachesGame(back));
    // Hiding reverses both effects of showing: the container is gone again and the refresh stops.
    plugin->HideBannerAd(AdCategory::Banner);
    android->WaitForIdle();
    EXPECT_EQ(IntState(container, "visibility"), 8);
    EXPECT_FALSE(std::get<bool>(android->Peek(adView, "autoRefresh")));
}

// Fires nine callbacks and expects five events. A click is reported as leaving the application,
// while a failed display, an expansion and a collapse raise nothing.
TEST_F(BannerViewThreads, BannerListenerEventsAreRaisedOnTheSdksThread) {
    UseUnits({Unit("Banner", AdType::BannerView)});
    CreateAll();
    JavaObject listener = ListenerOf(Only("com.applovin.mediation.ads.MaxAdView"));
    for (const char* method : {"onAdLoaded", "onAdDisplayed", "onAdHidden", "onAdClicked", "onAdDisplayFailed", "onAdExpanded", "onAdCollapsed"})
        Fire(listener, method, {JavaValue{}});
    // Neither the unit id nor the error code reaches the event, which carries the plugin's fixed
    // text.
    Fire(listener, "onAdLoadFailed", {std::string("unit-Banner"), std::int32_t{204}});
    // A callback the proxy does not implement only leaves a warning in the log.
    Fire(listener, "onAdRevenuePaid", {JavaValue{}});
    EXPECT_THAT(hubs.names(), ElementsAre("banner loaded", "banner opening", "banner closed", "banner leaving",
                                          "banner failed: Failed to load banner ad."));
    // Banner closes are raised directly on the SDK's thread too, unlike full-screen closes, which
    // wait for the game thread.
    for (const auto& e : hubs.events()) EXPECT_EQ(e.thread, sdks->sdkThreadId());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no method 'onAdRevenuePaid'"));
}

// Banner commands sent to an interstitial are logged and ignored. Interstitial commands sent to a
// banner are still answered with a failure or a close, so a caller waiting for the outcome is not
// left hanging.
TEST_F(BannerViewThreads, CommandsForACategoryWithoutTheRightAdObjectChangeNothing) {
    UseUnits({Unit("Banner", AdType::BannerView), Unit("Interstitial", AdType::Interstitial)});
    CreateAll();
    plugin->ShowBannerAd(AdCategory::Interstitial);
    plugin->ShowBannerBack(AdCategory::Interstitial, engine::Color::white());
    plugin->ShowInterstitialAd(AdCategory::Banner);
    plugin->LoadInterstitialAd(AdCategory::Banner);
    Settle();
    EXPECT_TRUE(android->CallsTo("startAutoRefresh").empty());
    EXPECT_TRUE(android->CallsTo("showAd").empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"startAutoRefresh\" for category Interstitial is ignored"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "it has no banner back view"));
    // The failed load is reported ahead of the close, although the show was requested first.
    EXPECT_THAT(hubs.names(), ElementsAre("interstitial failed: Failed to load interstitial ad.", "interstitial closed"));
    // The close that answers an impossible show is also marked as a failed display.
    EXPECT_TRUE(plugin->TakeDisplayFailure(AdCategory::Banner));
}

// The Java exception thrown during creation is caught and logged with its class and message. The
// category then has no ad object, so later loads fail with the usual text and the ad is reported
// as not ready.
TEST_F(BannerViewThreads, AUnitWithoutAnIdFailsItsCreationAndItsLoadsWithClearLines) {
    auto unit = Unit("Interstitial", AdType::Interstitial);
    unit.AdUnitId = "";
    UseUnits({unit});
    CreateAll();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "MAXAds: creating the interstitial of category Interstitial failed: "
                                              "java.lang.IllegalArgumentException: No ad unit ID specified"));
    plugin->LoadInterstitialAd(AdCategory::Interstitial);
    android->WaitForIdle();
    EXPECT_THAT(hubs.names(), ElementsAre("interstitial failed: Failed to load interstitial ad."));
    EXPECT_FALSE(plugin->IsInterstitialAdLoaded(AdCategory::Interstitial));
}

// The rewarded unit is filed under category Banner, so category and ad type must not be taken as
// the same thing in these tests.
class FullScreenAdThreads : public AndroidPluginTest {
protected:
    FullScreenAdThreads() {
        UseUnits({Unit("Interstitial", AdType::Interstitial), Unit("Banner", AdType::RewardBasedVideo)});
    }
};

// Holds the UI thread at a gate so that the moment between asking for an ad and its creation can
// be observed.
TEST_F(FullScreenAdThreads, ReadinessIsFalseUntilTheCreationRunnableHasRun) {
    Make();
    std::mutex gate;
    std::condition_variable open;
    bool released = false;
    // The runnable refers to locals of this test, so it must have finished before the test
    // returns; releasing the gate and then waiting for idle ensures that.
    android->PostToUiThread([&] {
        std::unique_lock lock(gate);
        open.wait(lock, [&] { return released; });
    });
    plugin->InitializeAd(AdCategory::Interstitial, AppConfig::Instance()->MAXAds.Android.AdUnitList[0]);
    // The SDK would already answer true, so the false below can only come from the ad object not
    // being there yet.
    android->SetAnswer("com.applovin.mediation.ads.MaxInterstitialAd", "isReady", true);
    // EXPECT matters here: an ASSERT would leave the test with the gate still closed and the
    // runnable pointing at dead locals.
    EXPECT_FALSE(plugin->IsInterstitialAdLoaded(AdCategory::Interstitial));
    {
        // The flag is set under the mutex, so the waiting thread cannot miss the change between
        // checking it and going to sleep.
        std::lock_guard lock(gate);
        released = true;
    }
    open.notify_all();
    android->WaitForIdle();
    EXPECT_TRUE(plugin->IsInterstitialAdLoaded(AdCategory::Interstitial));
    EXPECT_EQ(android->CallsTo("isReady").back().thread, std::this_thread::get_id());
}

// The interstitial has a constructor, but a rewarded ad comes from the static getInstance, so its
// descriptor ends in the returned class instead of V.
TEST_F(FullScreenAdThreads, FullScreenAdsAreMadeByConstructorOrByTheRewardedFactory) {
    CreateAll();
    auto interstitial = android->CallsTo("com.applovin.mediation.ads.MaxInterstitialAd", "<init>");
    ASSERT_EQ(interstitial.size(), 1u);
    EXPECT_EQ(std::get<std::string>(interstitial[0].args[0]), "unit-Interstitial");
    auto rewarded = android->CallsTo("com.applovin.mediation.ads.MaxRewardedAd", "getInstance");
    ASSERT_EQ(rewarded.size(), 1u);
    EXPECT_EQ(rewarded[0].signature, "(Ljava/lang/String;Landroid/app/Activity;)Lcom/applovin/mediation/ads/MaxRewardedAd;");
    EXPECT_EQ(rewarded[0].thread, android->uiThreadId());
    // The rewarded ad needs its own listener interface, as that is the one with the reward
    // callback.
    EXPECT_EQ(ListenerOf(Only("com.applovin.mediation.ads.MaxRewardedAd")).className(), "com.applovin.mediation.MaxRewardedAdListener");
}

// Of the five callbacks only the display and the reward are raised at once; start and completion
// raise nothing, and the close is held until Frame() drains it. The game therefore hears of the
// reward before the close.
TEST_F(FullScreenAdThreads, ClosesReachTheGameThreadInTheNextDrainRewardsAtOnce) {
    CreateAll();
    JavaObject rewarded = ListenerOf(Only("com.applovin.mediation.ads.MaxRewardedAd"));
    Fire(rewarded, "onAdDisplayed", {JavaValue{}});
    Fire(rewarded, "onRewardedVideoStarted", {JavaValue{}});
    Fire(rewarded, "onRewardedVideoCompleted", {JavaValue{}});
    Fire(rewarded, "onUserRewarded", {JavaValue{}, JavaValue{}});
    Fire(rewarded, "onAdHidden", {JavaValue{}});
    EXPECT_THAT(hubs.names(), ElementsAre("rewarded opening", "rewarded rewarded"));
    Frame();
    auto events = hubs.events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2].what, "rewarded closed");
    EXPECT_EQ(events[2].thread, std::this_thread::get_id());
    EXPECT_EQ(events[1].thread, sdks->sdkThreadId());

    // The SDK calling on the game thread closes at once.
    android->FireProxy(ListenerOf(Only("com.applovin.mediation.ads.MaxInterstitialAd")), "onAdHidden", {JavaValue{}});
    EXPECT_EQ(hubs.names().back(), "interstitial closed");
}

// The plugin reports a failed display as an ordinary close, and TakeDisplayFailure() is how the
// caller tells the two apart. Reading the mark clears it, so the second call returns false.
TEST_F(FullScreenAdThreads, AFailedDisplayIsOneCloseMarkedAsFailed) {
    CreateAll();
    Fire(ListenerOf(Only("com.applovin.mediation.ads.MaxInterstitialAd")), "onAdDisplayFailed", {JavaValue{}, std::int32_t{-23}});
    Frame();
    EXPECT_THAT(hubs.names(), ElementsAre("interstitial closed"));
    EXPECT_TRUE(plugin->TakeDisplayFailure(AdCategory::Interstitial));
    EXPECT_FALSE(plugin->TakeDisplayFailure(AdCategory::Interstitial));
}

// These calls need no ad object and run within the caller's own call, so the records are read
// without waiting. Consent is passed on unchanged, with the current activity as the Context.
TEST_F(FullScreenAdThreads, PrivacyAndTheDebuggerCallTheSdkOnTheCallersThread) {
    Make();
    plugin->SetPrivacyStatus(false);
    plugin->ShowMediationDebugger();
    auto consent = android->CallsTo("setHasUserConsent");
    ASSERT_EQ(consent.size(), 1u);
    EXPECT_EQ(consent[0].signature, "(ZLandroid/content/Context;)V");
    EXPECT_FALSE(std::get<bool>(consent[0].args[0]));
    EXPECT_EQ(std::get<engine::android::ObjectRef>(consent[0].args[1]), engine::android::AndroidBridge::CurrentActivity().ref());
    EXPECT_EQ(consent[0].thread, std::this_thread::get_id());
    EXPECT_EQ(android->CallsTo("showMediationDebugger").at(0).thread, std::this_thread::get_id());
}

// A Java exception from the SDK does not escape to the caller: the load is answered with its
// failure event and the show with a close, and the load's error is logged.
TEST_F(FullScreenAdThreads, AFailingSdkLoadOrShowIsAnsweredAsAFailure) {
    CreateAll();
    android->FailCall("com.applovin.mediation.ads.MaxInterstitialAd", "loadAd");
    android->FailCall("com.applovin.mediation.ads.MaxInterstitialAd", "showAd");
    plugin->LoadInterstitialAd(AdCategory::Interstitial);
    plugin->ShowInterstitialAd(AdCategory::Interstitial);
    Settle();
    EXPECT_THAT(hubs.names(), ElementsAre("interstitial failed: Failed to load interstitial ad.", "interstitial closed"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "MAXAds: the load of category Interstitial failed"));
}

} // namespace
} // namespace android_modules_tests
