/*
 * Drives the AppLovin MAX SDK through the Java bridge. The constructor caches the activity and the
 * view constants that all instances share. InitializeAd builds one Java ad object per category,
 * and the load, show, hide and place commands look it up again by category when their posted work
 * runs, so the creation has to be posted before them. Results normally come back through the
 * listener attached at creation. When the ad object is missing or the Java call throws, loadOrFail
 * and showOrFail raise the failure themselves, so that a caller waiting for a result still gets
 * one.
 */
#include "AndroidModules/MAXAds/MAXAdsPlugin_Android.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "AndroidModules/MAXAds/BannerBackViewOnTouchListener.h"
#include "AndroidModules/MAXAds/MAXAdsAdUnits.h"
#include "AndroidModules/MAXSdk/MAXAdsAndroidHelper.h"
#include "AndroidModules/MAXAds/MAXAdsBannerAdListener.h"
#include "AndroidModules/MAXAds/MAXAdsInterstitialAdListener.h"
#include "AndroidModules/MAXSdk/MAXAdsModuleBehaviour.h"
#include "AndroidModules/MAXAds/MAXAdsRewardedAdListener.h"
#include "Engine/Android/JavaClass.h"
#include "Engine/Android/JavaRunnable.h"
#include "Engine/Core/Log.h"

namespace Torvask {
namespace {
using engine::android::JavaClass;
using engine::android::JavaObject;

// The three ad class names serve twice: to create the object, and as the exact className() that
// adObjectOf and isReady compare with. A changed name has to fit both uses.
constexpr const char* kAdView = "com.applovin.mediation.ads.MaxAdView";
constexpr const char* kInterstitial = "com.applovin.mediation.ads.MaxInterstitialAd";
constexpr const char* kRewarded = "com.applovin.mediation.ads.MaxRewardedAd";
constexpr const char* kFrameLayout = "android.widget.FrameLayout";
// The dollar sign is Java's binary name for a nested class; a class look-up by name does not
// accept a dot there.
constexpr const char* kFrameLayoutParams = "android.widget.FrameLayout$LayoutParams";
constexpr const char* kLayoutParams = "android.view.ViewGroup$LayoutParams";

/// The values read once per process from the Android classes.
struct Statics {
    // True once the other fields have been read; until then they hold a null activity and zeros.
    bool set = false;
    JavaObject jActivity;
    std::int32_t jViewVisible = 0;
    std::int32_t jViewGone = 0;
    std::int32_t jWrapContent = 0;
    std::int32_t jMatchParent = 0;
};

// Guards g_statics only; the ad maps of each plugin have their own lock.
std::mutex g_staticsLock;
Statics g_statics;

// Returns a copy, so that callers make their Java calls without holding g_staticsLock.
Statics statics() {
    std::lock_guard lock(g_staticsLock);
    return g_statics;
}

int gravity(const char* name) { return JavaClass("android.view.Gravity").GetStatic<int>(name); }

// Names a category for the log; one without a name is shown as its number, so a value of 42 gives
// "42".
std::string nameOf(AdCategory c) {
    auto name = AdCategoryName(c);
    return name.empty() ? std::to_string(static_cast<int>(c)) : std::string(name);
}

// Asks for the current activity on each call instead of using the cached one, so the metrics are
// read afresh for every conversion.
JavaObject displayMetrics() {
    return MAXAdsAndroidHelper::GetCurrentActivity().Call<JavaObject>("getResources").Call<JavaObject>("getDisplayMetrics");
}
} // namespace

// The first instance fills the shared constants and later ones return early. The lock is held
// throughout, so an instance constructed at the same time on another thread waits and then finds
// them complete.
MAXAdsPlugin_Android::MAXAdsPlugin_Android() {
    std::lock_guard lock(g_staticsLock);
    if (g_statics.set) return;
    JavaClass view("android.view.View");
    JavaClass params(kLayoutParams);
    g_statics.jActivity = MAXAdsAndroidHelper::GetCurrentActivity();
    g_statics.jViewVisible = view.GetStatic<int>("VISIBLE");
    g_statics.jViewGone = view.GetStatic<int>("GONE");
    g_statics.jWrapContent = params.GetStatic<int>("WRAP_CONTENT");
    g_statics.jMatchParent = params.GetStatic<int>("MATCH_PARENT");
    // Set last: if one of the look-ups above throws, the flag stays false and the next constructor
    // reads everything again.
    g_statics.set = true;
}

// Only a constructor fills the constants again, so a plugin that is already alive sees a null
// activity and zeros until another one is created.
void MAXAdsPlugin_Android::forgetConstants() {
    std::lock_guard lock(g_staticsLock);
    g_statics = Statics{};
}

std::int32_t MAXAdsPlugin_Android::PackColor(engine::Color colour) {
    // Each channel is clamped to 0..1 first, so that none spills into its neighbour's byte.
    auto byte = [](float channel) {
        // NaN is handled first because std::clamp leaves it unchanged, and converting NaN to an
        // integer is undefined. Flooring makes 0.5 into 127 (127.5 cut), and only a full 1.0
        // reaches 255.
        const float clamped = std::isnan(channel) ? 0.0f : std::clamp(channel, 0.0f, 1.0f);
        return static_cast<std::uint32_t>(std::floor(clamped * 255.0f));
    };
    // The shifts are done on unsigned values, since an alpha of 255 moved up 24 bits does not fit
    // a signed 32-bit integer. Opaque red gives 0xFFFF0000, which Java's signed int reads as
    // -65536.
    const std::uint32_t argb = byte(colour.a) << 24 | byte(colour.r) << 16 | byte(colour.g) << 8 | byte(colour.b);
    return static_cast<std::int32_t>(argb);
}

// Converts dp to physical pixels; adding one half before the cut rounds sizes of zero and above to
// the nearest pixel. At density 2.75, 50 dp is 137.5, plus 0.5 is 138.
std::int32_t MAXAdsPlugin_Android::px(std::int32_t dp) {
    const float density = displayMetrics().Get<float>("density");
    const float product = density * static_cast<float>(dp);
    return static_cast<std::int32_t>(static_cast<double>(product) + 0.5);
}

// --- posting and look-ups ----------------------------------------------------------------------------

void MAXAdsPlugin_Android::post(const char* what, AdCategory c, std::function<void(MAXAdsPlugin_Android&)> work) {
    // The posted work holds only a weak reference, so a waiting task does not keep the plugin
    // alive. The plugin has to be owned by a shared_ptr: otherwise this reference is empty and the
    // work is dropped silently.
    std::weak_ptr<MAXAdsPlugin> self = weak_from_this();
    // Android runs the task at once when the caller is already on the UI thread and queues it
    // otherwise. Only the pointer in what is captured, so it has to outlive the task; the callers
    // pass string literals.
    statics().jActivity.Call("runOnUiThread", engine::android::JavaRunnable::Make([self, what, c, work = std::move(work)] {
        auto plugin = self.lock();
        if (!plugin) return;
        try {
            work(static_cast<MAXAdsPlugin_Android&>(*plugin));
        } catch (const std::exception& e) {
            engine::Debug::LogError("MAXAds: " + std::string(what) + " of category " + nameOf(c) + " failed: " + e.what());
        }
    }));
}

JavaObject MAXAdsPlugin_Android::adObjectOf(AdCategory c, const char* className, const char* command) {
    JavaObject object;
    {
        // The lock covers only the copy of the reference; the class check and the logging below
        // run without it.
        std::lock_guard lock(_lock);
        if (auto found = jAdInstanceDict.find(c); found != jAdInstanceDict.end()) object = found->second;
    }
    // All three kinds of ad share one map, so the class has to be checked too. LoadInterstitialAd
    // on a category that holds a banner gets null here, and loadOrFail turns that into a failed
    // load.
    if (!object || object.className() != className) {
        engine::Debug::LogWarning("MAXAds: \"" + std::string(command) + "\" for category " + nameOf(c) + " is ignored: it has no " +
                                  className + (object ? " (its ad object is a " + object.className() + ")" : "") + ".");
        return {};
    }
    return object;
}

JavaObject MAXAdsPlugin_Android::backViewOf(AdCategory c, const char* command) {
    std::lock_guard lock(_lock);
    if (auto found = jBannerBackInstanceDict.find(c); found != jBannerBackInstanceDict.end()) return found->second;
    engine::Debug::LogWarning("MAXAds: \"" + std::string(command) + "\" for category " + nameOf(c) + " is ignored: it has no banner back view.");
    return {};
}

// Both the plugin's own failures and the ad listeners end a show here. The weak reference is
// locked only when the dispatched work runs, so a plugin destroyed in between raises nothing.
void MAXAdsPlugin_Android::raiseClosedOnGameThread(AdCategory c, AdType adType, bool displayFailed) {
    std::weak_ptr<MAXAdsPlugin> self = weak_from_this();
    MAXAdsModuleBehaviour::Dispatch([self, c, adType, displayFailed] {
        auto plugin = self.lock();
        if (!plugin) return;
        auto& android = static_cast<MAXAdsPlugin_Android&>(*plugin);
        // The mark is set before the event is raised, so that whoever handles AdClosed can already
        // tell a failed display from an ordinary close.
        if (displayFailed) android.MarkDisplayFailure(c);
        android.adListenerInvoker(c, adType, CallbackType::AdClosed);
    });
}

// A loadAd call that returns normally raises nothing here, because its outcome comes through the
// listener. The failure is raised directly on the thread this runs on, which is the UI thread for
// the posted loads, unlike the close in showOrFail.
void MAXAdsPlugin_Android::loadOrFail(AdCategory c, AdType adType, const JavaObject& ad) {
    if (ad) {
        try {
            ad.Call("loadAd");
            return;
        } catch (const std::exception& e) {
            engine::Debug::LogError("MAXAds: the load of category " + nameOf(c) + " failed: " + e.what());
        }
    }
    adListenerInvoker(c, adType, CallbackType::AdFailedToLoad);
}

void MAXAdsPlugin_Android::showOrFail(AdCategory c, AdType adType, const JavaObject& ad) {
    if (ad) {
        try {
            ad.Call("showAd");
            return;
        } catch (const std::exception& e) {
            engine::Debug::LogError("MAXAds: the show of category " + nameOf(c) + " failed: " + e.what());
        }
    }
    // Reached with a null ad or after a throw. The failure is reported as a close, so code that
    // waits for the ad to end continues.
    raiseClosedOnGameThread(c, adType, true);
}

// --- creation ------------------------------------------------------------------------------------------

void MAXAdsPlugin_Android::Initialize() {}

// A unit of another ad type creates nothing, so later commands for its category find no ad object.
void MAXAdsPlugin_Android::InitializeAd(AdCategory c, const AppConfig::MAXAdsAdUnitConfig& unit) {
    switch (unit.AdType) {
    case AdType::BannerView: newBannerView(c, unit); break;
    case AdType::Interstitial: newInterstitialAd(c, unit); break;
    case AdType::RewardBasedVideo: newRewardedAd(c, unit); break;
    default: break;
    }
}

void MAXAdsPlugin_Android::newBannerView(AdCategory c, const AppConfig::MAXAdsAdUnitConfig& unit) {
    // Throws std::bad_weak_ptr when no shared_ptr owns the plugin, so InitializeAd cannot be
    // called from a constructor.
    auto self = std::static_pointer_cast<MAXAdsPlugin_Android>(shared_from_this());
    // The unit is copied because the work may run after the caller's reference has gone. The
    // listener gets a weak pointer, since the plugin holds the ad object and the ad object holds
    // the listener; a strong one would close a cycle.
    post("creating the banner", c, [c, unit, weak = std::weak_ptr<MAXAdsPlugin_Android>(self)](MAXAdsPlugin_Android& plugin) {
        const Statics s = statics();
        JavaObject adView = JavaObject::New(kAdView, unit.AdUnitId, s.jActivity);
        adView.Call("setListener", std::make_shared<MAXAdsBannerAdListener>(weak, c, unit));
        adView.Call("setLayoutParams", plugin.createLayoutParamsForAdView(unit.AdSize));
        JavaObject position = plugin.createLayoutParams(BannerAdPosition::Top);
        JavaObject back = JavaObject::New(kFrameLayout, s.jActivity);
        back.Call("setBackgroundColor", JavaClass("android.graphics.Color").GetStatic<int>("WHITE"));
        // The back view starts hidden inside the container and is switched separately by
        // ShowBannerBack and HideBannerBack.
        back.Call("setVisibility", s.jViewGone);
        back.Call("setOnTouchListener", std::make_shared<BannerBackViewOnTouchListener>());
        JavaObject container = JavaObject::New(kFrameLayout, s.jActivity);
        back.Call("setLayoutParams", plugin.createLayoutParamsForAdView(unit.AdSize));
        // The order of adding is the drawing order in a FrameLayout: the back view goes in first
        // so that the ad lies over it.
        container.Call("addView", back);
        container.Call("addView", adView);
        s.jActivity.Call("addContentView", container, position);
        // The container starts hidden and the ad does not refresh until ShowBannerAd turns both
        // on.
        container.Call("setVisibility", s.jViewGone);
        adView.Call("stopAutoRefresh");
        // Stored last: if a step above throws, post logs it and neither map gets this banner, so
        // later commands do not meet a half-built one.
        std::lock_guard lock(plugin._lock);
        plugin.jAdInstanceDict[c] = adView;
        plugin.jBannerBackInstanceDict[c] = back;
    });
}

void MAXAdsPlugin_Android::newInterstitialAd(AdCategory c, const AppConfig::MAXAdsAdUnitConfig& unit) {
    auto self = std::static_pointer_cast<MAXAdsPlugin_Android>(shared_from_this());
    post("creating the interstitial", c, [c, unit, weak = std::weak_ptr<MAXAdsPlugin_Android>(self)](MAXAdsPlugin_Android& plugin) {
        JavaObject ad = JavaObject::New(kInterstitial, unit.AdUnitId, statics().jActivity);
        // The listener is attached before the ad enters the map, so no load can start without
        // someone to hear its result.
        ad.Call("setListener", std::make_shared<MAXAdsInterstitialAdListener>(weak, c, unit));
        std::lock_guard lock(plugin._lock);
        plugin.jAdInstanceDict[c] = ad;
    });
}

void MAXAdsPlugin_Android::newRewardedAd(AdCategory c, const AppConfig::MAXAdsAdUnitConfig& unit) {
    auto self = std::static_pointer_cast<MAXAdsPlugin_Android>(shared_from_this());
    post("creating the rewarded ad", c, [c, unit, weak = std::weak_ptr<MAXAdsPlugin_Android>(self)](MAXAdsPlugin_Android& plugin) {
        // A rewarded ad is obtained from the SDK's static getInstance, not constructed like the
        // other two kinds.
        JavaObject ad = JavaClass(kRewarded).CallStatic<JavaObject>("getInstance", unit.AdUnitId, statics().jActivity);
        ad.Call("setListener", std::make_shared<MAXAdsRewardedAdListener>(weak, c, unit));
        std::lock_guard lock(plugin._lock);
        plugin.jAdInstanceDict[c] = ad;
    });
}

// --- banners -------------------------------------------------------------------------------------------

void MAXAdsPlugin_Android::LoadBannerAd(AdCategory c) {
    post("loading the banner", c, [c](MAXAdsPlugin_Android& plugin) {
        plugin.loadOrFail(c, AdType::BannerView, plugin.adObjectOf(c, kAdView, "loadAd"));
    });
}

void MAXAdsPlugin_Android::ShowBannerAd(AdCategory c) {
    post("showing the banner", c, [c](MAXAdsPlugin_Android& plugin) {
        JavaObject adView = plugin.adObjectOf(c, kAdView, "startAutoRefresh");
        if (!adView) return;
        adView.Call("startAutoRefresh");
        // The parent is the container made in newBannerView, so the ad and its back view appear
        // and disappear together.
        adView.Call<JavaObject>("getParent").Call("setVisibility", statics().jViewVisible);
    });
}

void MAXAdsPlugin_Android::HideBannerAd(AdCategory c) {
    post("hiding the banner", c, [c](MAXAdsPlugin_Android& plugin) {
        JavaObject adView = plugin.adObjectOf(c, kAdView, "stopAutoRefresh");
        if (!adView) return;
        adView.Call("stopAutoRefresh");
        adView.Call<JavaObject>("getParent").Call("setVisibility", statics().jViewGone);
    });
}

// The position goes to the container, the view that sits directly in the activity's content; the
// ad keeps its own size parameters inside it.
void MAXAdsPlugin_Android::SetBannerAdPosition(AdCategory c, BannerAdPosition position) {
    post("placing the banner", c, [c, position](MAXAdsPlugin_Android& plugin) {
        if (JavaObject adView = plugin.adObjectOf(c, kAdView, "setLayoutParams"))
            adView.Call<JavaObject>("getParent").Call("setLayoutParams", plugin.createLayoutParams(position));
    });
}

void MAXAdsPlugin_Android::SetBannerAdPosition(AdCategory c, std::int32_t x, std::int32_t y) {
    post("placing the banner", c, [c, x, y](MAXAdsPlugin_Android& plugin) {
        if (JavaObject adView = plugin.adObjectOf(c, kAdView, "setLayoutParams"))
            adView.Call<JavaObject>("getParent").Call("setLayoutParams", plugin.createLayoutParams(x, y));
    });
}

// Works before or after ShowBannerAd: a back view made visible inside a hidden container shows
// only once the container does.
void MAXAdsPlugin_Android::ShowBannerBack(AdCategory c, engine::Color colour) {
    post("showing the banner back", c, [c, colour](MAXAdsPlugin_Android& plugin) {
        JavaObject back = plugin.backViewOf(c, "setBackgroundColor");
        if (!back) return;
        back.Call("setBackgroundColor", PackColor(colour));
        back.Call("setVisibility", statics().jViewVisible);
    });
}

void MAXAdsPlugin_Android::HideBannerBack(AdCategory c) {
    post("hiding the banner back", c, [c](MAXAdsPlugin_Android& plugin) {
        if (JavaObject back = plugin.backViewOf(c, "setVisibility")) back.Call("setVisibility", statics().jViewGone);
    });
}

BannerViewSize MAXAdsPlugin_Android::GetBannerViewSize(BannerAdSize adSize) {
    const std::int32_t matchParent = statics().jMatchParent;
    switch (adSize) {
    case BannerAdSize::Size_LargeBanner: return {728, 90};
    case BannerAdSize::Size_Rectangle: return {300, 250};
    case BannerAdSize::Size_SmartBanner: {
        const int smallest = MAXAdsAndroidHelper::GetCurrentActivity()
                                 .Call<JavaObject>("getApplicationContext")
                                 .Call<JavaObject>("getResources")
                                 .Call<JavaObject>("getConfiguration")
                                 .Get<int>("smallestScreenWidthDp");
        // Screens at least 600 dp wide on their shortest side get the fixed 728 by 90 size; a
        // width of 599 still gets the full-width banner, 50 dp high.
        if (smallest >= 600) return {728, 90};
        return {matchParent, 50};
    }
    default: return {matchParent, 50};
    }
}

BannerViewSize MAXAdsPlugin_Android::GetBannerViewSize(AdCategory c) {
    auto unit = MAXAdsAdUnits::GetAdUnitConfig(c);
    if (unit->AdType != AdType::BannerView) return {0, 0};
    BannerViewSize size = GetBannerViewSize(unit->AdSize);
    const std::int32_t matchParent = statics().jMatchParent;
    JavaObject metrics = displayMetrics();
    const float density = metrics.Get<float>("density");
    const int widthPixels = metrics.Get<int>("widthPixels");
    const int heightPixels = metrics.Get<int>("heightPixels");
    // Turns the MATCH_PARENT marker into a real width in dp, rounded to nearest: 1080 pixels at
    // density 2.75 are 392.7, which gives 393. Fixed sizes pass through unchanged.
    if (size.width == matchParent) size.width = static_cast<std::int32_t>(static_cast<float>(widthPixels) / density + 0.5f);
    if (size.height == matchParent) size.height = static_cast<std::int32_t>(static_cast<float>(heightPixels) / density + 0.5f);
    return size;
}

// Sizes the ad and its back view alike. MATCH_PARENT is a negative marker and not a length, so it
// must skip the dp conversion.
JavaObject MAXAdsPlugin_Android::createLayoutParamsForAdView(BannerAdSize adSize) {
    BannerViewSize size = GetBannerViewSize(adSize);
    const int matchParent = JavaClass(kLayoutParams).GetStatic<int>("MATCH_PARENT");
    if (size.width != matchParent) size.width = px(size.width);
    if (size.height != matchParent) size.height = px(size.height);
    return JavaObject::New(kFrameLayoutParams, size.width, size.height);
}

// Gravity flags combine by bitwise or: TOP (48) with CENTER_HORIZONTAL (1) gives 49. The container
// takes the full width and the height of its content.
JavaObject MAXAdsPlugin_Android::createLayoutParams(BannerAdPosition position) {
    int g = 0;
    switch (position) {
    case BannerAdPosition::Top: g = gravity("TOP") | gravity("CENTER_HORIZONTAL"); break;
    case BannerAdPosition::Bottom: g = gravity("BOTTOM") | gravity("CENTER_HORIZONTAL"); break;
    case BannerAdPosition::TopLeft: g = gravity("TOP") | gravity("LEFT"); break;
    case BannerAdPosition::TopRight: g = gravity("TOP") | gravity("RIGHT"); break;
    case BannerAdPosition::BottomLeft: g = gravity("BOTTOM") | gravity("LEFT"); break;
    case BannerAdPosition::BottomRight: g = gravity("BOTTOM") | gravity("RIGHT"); break;
    case BannerAdPosition::Center: g = gravity("CENTER"); break;
    default: g = 0; break;
    }
    const Statics s = statics();
    return JavaObject::New(kFrameLayoutParams, s.jMatchParent, s.jWrapContent, g);
}

// Anchors the container to the top left corner and moves it by margins, so x and y are dp from the
// left and top edges. At density 2.75, (10, 50) becomes margins of 28 and 138 pixels.
JavaObject MAXAdsPlugin_Android::createLayoutParams(std::int32_t x, std::int32_t y) {
    const int wrapContent = JavaClass(kLayoutParams).GetStatic<int>("WRAP_CONTENT");
    JavaObject params = JavaObject::New(kFrameLayoutParams, wrapContent, wrapContent, gravity("TOP") | gravity("LEFT"));
    params.Call("setMargins", px(x), px(y), 0, 0);
    return params;
}

// --- full-screen ads -----------------------------------------------------------------------------------

void MAXAdsPlugin_Android::LoadInterstitialAd(AdCategory c) {
    post("loading the interstitial", c, [c](MAXAdsPlugin_Android& plugin) {
        plugin.loadOrFail(c, AdType::Interstitial, plugin.adObjectOf(c, kInterstitial, "loadAd"));
    });
}

void MAXAdsPlugin_Android::ShowInterstitialAd(AdCategory c) {
    post("showing the interstitial", c, [c](MAXAdsPlugin_Android& plugin) {
        plugin.showOrFail(c, AdType::Interstitial, plugin.adObjectOf(c, kInterstitial, "showAd"));
    });
}

// A missing ad or one of another class is simply not ready, with no warning, unlike in adObjectOf.
// The null check must come first, as the later terms call into the object.
bool MAXAdsPlugin_Android::isReady(AdCategory c, const char* adClass) {
    JavaObject ad;
    {
        std::lock_guard lock(_lock);
        if (auto found = jAdInstanceDict.find(c); found != jAdInstanceDict.end()) ad = found->second;
    }
    // The question runs on the caller's thread, outside the lock.
    return ad && ad.className() == adClass && ad.Call<bool>("isReady");
}

bool MAXAdsPlugin_Android::IsInterstitialAdLoaded(AdCategory c) { return isReady(c, kInterstitial); }

void MAXAdsPlugin_Android::LoadRewardBasedVideoAd(AdCategory c) {
    post("loading the rewarded ad", c, [c](MAXAdsPlugin_Android& plugin) {
        plugin.loadOrFail(c, AdType::RewardBasedVideo, plugin.adObjectOf(c, kRewarded, "loadAd"));
    });
}

void MAXAdsPlugin_Android::ShowRewardBasedVideoAd(AdCategory c) {
    post("showing the rewarded ad", c, [c](MAXAdsPlugin_Android& plugin) {
        plugin.showOrFail(c, AdType::RewardBasedVideo, plugin.adObjectOf(c, kRewarded, "showAd"));
    });
}

bool MAXAdsPlugin_Android::IsRewardBasedVideoAdLoaded(AdCategory c) { return isReady(c, kRewarded); }

void MAXAdsPlugin_Android::SetPrivacyStatus(bool status) {
    // Not posted, so an exception from the Java call reaches the caller instead of being logged by
    // post.
    JavaClass("com.applovin.sdk.AppLovinPrivacySettings").CallStatic("setHasUserConsent", status, statics().jActivity);
}

void MAXAdsPlugin_Android::ShowMediationDebugger() { MAXAdsAndroidHelper::GetApplovinSdk().Call("showMediationDebugger"); }

} // namespace Torvask
