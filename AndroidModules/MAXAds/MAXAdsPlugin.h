#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "Engine/Math/Color.h"
#include "Managers/Ads/AdListener.h"
#include "Managers/Ads/AdType.h"
#include "Managers/Config/AppConfig.h"
#include "Managers/Ads/BannerAdPosition.h"
#include "Managers/Ads/BannerViewSize.h"
#include "Managers/GeneratedScripts/AdCategory.h"
#include "Managers/Ads/VideoAdListener.h"

namespace Torvask {

class MAXAdsModule;

/// The platform layer under the MAX ads module: owns the SDK's ad objects and reports what happens
/// to them on three event hubs that the module creates, assigns and subscribes to before calling
/// any other operation. Loads and shows answer only through those events. Held by shared_ptr.
class MAXAdsPlugin : public std::enable_shared_from_this<MAXAdsPlugin> {
public:
    /// What happened to an ad.
    enum class CallbackType : std::int32_t {
        AdLoaded = 0,
        AdFailedToLoad = 1,
        AdOpening = 2,
        AdClosed = 3,
        AdLeavingApplication = 4,
        AdRewarded = 5,
    };

    virtual ~MAXAdsPlugin() = default;

    /// The owning module, set at its start-up; the plugin never reads it.
    MAXAdsModule* Module = nullptr;
    /// The event hubs, set by the module at the start of its start-up.
    std::shared_ptr<AdListener> BannerAdListener;
    std::shared_ptr<AdListener> InterstitialAdListener;
    std::shared_ptr<VideoAdListener> RewardedVideoAdListener;

    /// Prepares the platform side. Game thread, at the module's start-up.
    virtual void Initialize() = 0;
    /// Creates the ad object of `adUnitConfig` under `c`.
    virtual void InitializeAd(AdCategory c, const AppConfig::MAXAdsAdUnitConfig& adUnitConfig) = 0;
    /// Loads the banner of `c`; answered by a loaded or failed event.
    virtual void LoadBannerAd(AdCategory c) = 0;
    /// Shows the banner of `c` and starts its refresh.
    virtual void ShowBannerAd(AdCategory c) = 0;
    /// Hides the banner of `c` and stops its refresh.
    virtual void HideBannerAd(AdCategory c) = 0;
    /// `colour` channels in 0..1.
    virtual void ShowBannerBack(AdCategory c, engine::Color colour) = 0;
    /// Hides the back view of `c`.
    virtual void HideBannerBack(AdCategory c) = 0;
    /// Aligns the banner of `c` on the screen.
    virtual void SetBannerAdPosition(AdCategory c, BannerAdPosition position) = 0;
    /// (`x`, `y`): the banner's top left corner from the content's top left corner, in dp.
    virtual void SetBannerAdPosition(AdCategory c, std::int32_t x, std::int32_t y) = 0;
    /// Loads the interstitial of `c`; answered by a loaded or failed event.
    virtual void LoadInterstitialAd(AdCategory c) = 0;
    /// Shows the interstitial of `c`; answered by a close (also when it fails to display).
    virtual void ShowInterstitialAd(AdCategory c) = 0;
    /// Whether the interstitial of `c` is ready. Caller's thread.
    virtual bool IsInterstitialAdLoaded(AdCategory c) = 0;
    /// Loads the rewarded ad of `c`.
    virtual void LoadRewardBasedVideoAd(AdCategory c) = 0;
    /// Shows the rewarded ad of `c`; rewards and the close arrive as events.
    virtual void ShowRewardBasedVideoAd(AdCategory c) = 0;
    /// Whether the rewarded ad of `c` is ready. Caller's thread.
    virtual bool IsRewardBasedVideoAdLoaded(AdCategory c) = 0;
    /// `status`: consent given.
    virtual void SetPrivacyStatus(bool status) = 0;
    /// Opens the SDK's mediation debugger. Caller's thread.
    virtual void ShowMediationDebugger() = 0;
    /// The banner's (width, height) in dp.
    virtual BannerViewSize GetBannerViewSize(AdCategory c) = 0;

    /// The first Android unit of `c`; ArgumentException (parameter "c") when none has it.
    std::shared_ptr<const AppConfig::AdUnitConfig> GetAdUnitConfig(AdCategory c) const;
    /// The categories of the Android units of `adType`, in configuration order.
    std::vector<AdCategory> GetAdCategories(AdType adType) const;

    /// Whether the last close of `c`'s full-screen ad was a failed display; clears the mark.
    /// Read by the module when it handles the close (game thread).
    bool TakeDisplayFailure(AdCategory c);

protected:
    /// Raises one event on the hub of `adType`, on the calling thread.
    void adListenerInvoker(AdCategory c, AdType adType, CallbackType callbackType);
    /// Marks `c`'s coming close as a failed display (just before raising it).
    void MarkDisplayFailure(AdCategory c);

private:
    std::mutex _displayFailureLock;
    std::map<AdCategory, bool> _displayFailures;
};

} // namespace Torvask
