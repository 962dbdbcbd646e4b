#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "Engine/Math/Color.h"
#include "Managers/Ads/AdListener.h"
#include "Managers/Ads/AdType.h"
#include "Managers/Config/AppConfig.h"
#include "Managers/Ads/BannerAdPosition.h"
#include "Managers/Ads/BannerViewSize.h"
#include "Managers/Framework/GDPRPrivacyModule.h"
#include "Managers/GeneratedScripts/AdCategory.h"
#include "Managers/Framework/ManagerModule.h"
#include "Managers/Ads/VideoAdListener.h"

namespace Torvask {

/// The outcome of a load or a show: the category, then whether it succeeded.
using AdCallback = std::function<void(AdCategory, bool)>;
/// The outcome of a rewarded video's show: the category, success, and whether the reward was earned.
using VideoAdCallback = std::function<void(AdCategory, bool, bool)>;

/// An ad back end under the ads manager. A callback may be empty (none); when given it is called
/// at most once. Banner positions and sizes are in density-independent pixels.
class AdModule : public ManagerModule, public GDPRPrivacyModule {
public:
    /// Loads the banner of `category`; `callback` reports the load's outcome.
    virtual void LoadBannerAd(AdCategory category, AdCallback callback = {}) = 0;
    /// Shows the banner of `category`.
    virtual void ShowBannerAd(AdCategory category) = 0;
    /// Hides the banner of `category`.
    virtual void HideBannerAd(AdCategory category) = 0;
    /// Shows a back view of `color` behind the banner of `category`.
    virtual void ShowBannerBack(AdCategory category, engine::Color color) = 0;
    /// Hides the back view of `category`.
    virtual void HideBannerBack(AdCategory category) = 0;
    /// The hub on which banner events are raised; set before any ad is requested.
    virtual void SetBannerAdListener(std::shared_ptr<AdListener> listener) = 0;
    /// Places the banner of `category` by alignment.
    virtual void SetBannerAdPosition(AdCategory category, BannerAdPosition position) = 0;
    /// Places the banner of `category` at (`x`, `y`) from the top left corner.
    virtual void SetBannerAdPosition(AdCategory category, int x, int y) = 0;
    /// Loads the interstitial of `category`.
    virtual void LoadInterstitialAd(AdCategory category, AdCallback callback = {}) = 0;
    /// Shows the interstitial of `category`: `callback` runs once, on the game thread: at once with
    /// false when none is ready, else when the ad is over (closed or failed to display).
    virtual void ShowInterstitialAd(AdCategory category, AdCallback callback = {}) = 0;
    /// The hub for interstitial events.
    virtual void SetInterstitialAdListener(std::shared_ptr<AdListener> listener) = 0;
    /// Whether an interstitial of `category` is ready to show.
    virtual bool IsInterstitialAdLoaded(AdCategory category) = 0;
    /// Loads the rewarded video of `category`.
    virtual void LoadRewardBasedVideoAd(AdCategory category, AdCallback callback = {}) = 0;
    /// Shows the rewarded video of `category`, answered as ShowInterstitialAd ((false, false) when
    /// none is ready).
    virtual void ShowRewardBasedVideoAd(AdCategory category, VideoAdCallback callback = {}) = 0;
    /// The hub for rewarded-video events.
    virtual void SetRewardBasedVideoAdListener(std::shared_ptr<VideoAdListener> listener) = 0;
    /// Whether a rewarded video of `category` is ready.
    virtual bool IsRewardBasedVideoAdLoaded(AdCategory category) = 0;
    /// The banner's size for `category`; zero for a category that is no banner.
    virtual BannerViewSize GetBannerViewSize(AdCategory category) = 0;
    /// The configured unit of `category`, or null when it has none. Answers before the module's start.
    virtual std::shared_ptr<const AppConfig::AdUnitConfig> GetAdUnitConfig(AdCategory category) = 0;
    /// The categories of the configured units of `type`, in configuration order. Answers before the
    /// module's start.
    virtual std::vector<AdCategory> GetAdCategories(AdType type) = 0;
};

} // namespace Torvask
