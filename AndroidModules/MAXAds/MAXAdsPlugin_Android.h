#pragma once
#include <functional>
#include <map>
#include <mutex>

#include "AndroidModules/MAXAds/MAXAdsPlugin.h"
#include "Engine/Android/JavaObject.h"
#include "Managers/Ads/BannerAdSize.h"

namespace Torvask {

/// The ads plugin on Android: creates the SDK's banner views (in a container over a back view
/// that swallows touches) and full-screen ads through the Android bridge. Every creation and every
/// command on a view or ad object is posted to the Android UI thread and returns at once; sizes,
/// readiness, privacy and the mediation debugger run on the caller's thread. Its two maps are
/// guarded by one lock, held only for a single look-up or store.
class MAXAdsPlugin_Android final : public MAXAdsPlugin {
public:
    /// Reads the activity and the view constants on first use of the class. Game thread.
    MAXAdsPlugin_Android();

    void Initialize() override;
    void InitializeAd(AdCategory c, const AppConfig::MAXAdsAdUnitConfig& unit) override;
    void LoadBannerAd(AdCategory c) override;
    void ShowBannerAd(AdCategory c) override;
    void HideBannerAd(AdCategory c) override;
    void ShowBannerBack(AdCategory c, engine::Color colour) override;
    void HideBannerBack(AdCategory c) override;
    void SetBannerAdPosition(AdCategory c, BannerAdPosition position) override;
    void SetBannerAdPosition(AdCategory c, std::int32_t x, std::int32_t y) override;
    void LoadInterstitialAd(AdCategory c) override;
    void ShowInterstitialAd(AdCategory c) override;
    bool IsInterstitialAdLoaded(AdCategory c) override;
    void LoadRewardBasedVideoAd(AdCategory c) override;
    void ShowRewardBasedVideoAd(AdCategory c) override;
    bool IsRewardBasedVideoAdLoaded(AdCategory c) override;
    void SetPrivacyStatus(bool status) override;
    void ShowMediationDebugger() override;
    /// The size of `c`'s banner unit in dp, full-width banners measured on the screen; (0, 0) for a
    /// unit that is no banner; ArgumentException (parameter "c") when no unit has `c`. Caller's thread.
    BannerViewSize GetBannerViewSize(AdCategory c) override;
    /// The size of `adSize` in dp; MATCH_PARENT stands for the full width. Caller's thread.
    BannerViewSize GetBannerViewSize(BannerAdSize adSize);

    /// The ARGB integer a view's background takes for `colour`; each channel is clamped to 0..1.
    static std::int32_t PackColor(engine::Color colour);
private:
    // Test hooks: MAXAdsPlugin_AndroidTesting.h.
    friend struct MAXAdsPlugin_AndroidTesting;
    static void forgetConstants();

    friend class MAXAdsBannerAdListener;
    friend class MAXAdsInterstitialAdListener;
    friend class MAXAdsRewardedAdListener;

    using JavaObject = engine::android::JavaObject;
    /// Runs `work` on the Android UI thread with this plugin (dropped once the plugin is gone); a
    /// Java error inside it is logged as a failure of `what` for category `c`.
    void post(const char* what, AdCategory c, std::function<void(MAXAdsPlugin_Android&)> work);
    /// The ad object of `c` when it is of the class `className`, else null with a warning for `command`.
    JavaObject adObjectOf(AdCategory c, const char* className, const char* command);
    /// Whether the ad object of `c` is of the class `adClass` and ready (asked on the caller's thread).
    bool isReady(AdCategory c, const char* adClass);
    JavaObject backViewOf(AdCategory c, const char* command);
    /// Raises the close of `c` on the game thread (through the dispatcher); `displayFailed` marks a
    /// show that never displayed.
    void raiseClosedOnGameThread(AdCategory c, AdType adType, bool displayFailed);

    /// "loadAd" on `ad`; without an ad object, or when the call fails, a failed load of `c` instead.
    void loadOrFail(AdCategory c, AdType adType, const JavaObject& ad);
    /// "showAd" on `ad`; without an ad object, or when the call fails, a failed display of `c` instead.
    void showOrFail(AdCategory c, AdType adType, const JavaObject& ad);

    void newBannerView(AdCategory c, const AppConfig::MAXAdsAdUnitConfig& unit);
    void newInterstitialAd(AdCategory c, const AppConfig::MAXAdsAdUnitConfig& unit);
    void newRewardedAd(AdCategory c, const AppConfig::MAXAdsAdUnitConfig& unit);
    JavaObject createLayoutParams(BannerAdPosition position);
    JavaObject createLayoutParams(std::int32_t x, std::int32_t y);
    JavaObject createLayoutParamsForAdView(BannerAdSize adSize);
    static std::int32_t px(std::int32_t dp);

    std::mutex _lock;
    std::map<AdCategory, JavaObject> jAdInstanceDict;
    std::map<AdCategory, JavaObject> jBannerBackInstanceDict;
};

} // namespace Torvask
