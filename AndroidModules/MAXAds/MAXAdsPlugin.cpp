/*
 * Holds the platform-independent part of the plugin: unit lookups, display-failure marks and the
 * routing of events to hubs. An event picks its hub by ad type and then the hub's method by
 * callback type. A failed display is marked before its close is raised, and the handler of that
 * close takes the mark.
 */
#include "AndroidModules/MAXAds/MAXAdsPlugin.h"

#include "AndroidModules/MAXAds/MAXAdsAdUnits.h"

namespace Torvask {

std::shared_ptr<const AppConfig::AdUnitConfig> MAXAdsPlugin::GetAdUnitConfig(AdCategory c) const {
    return MAXAdsAdUnits::GetAdUnitConfig(c);
}

std::vector<AdCategory> MAXAdsPlugin::GetAdCategories(AdType adType) const { return MAXAdsAdUnits::GetAdCategories(adType); }

bool MAXAdsPlugin::TakeDisplayFailure(AdCategory c) {
    std::lock_guard lock(_displayFailureLock);
    // The presence of the key is the mark, and erase returns how many entries it removed: 1 on the
    // first read after a failure, 0 on the next.
    return _displayFailures.erase(c) != 0;
}

void MAXAdsPlugin::MarkDisplayFailure(AdCategory c) {
    std::lock_guard lock(_displayFailureLock);
    _displayFailures[c] = true;
}

// Ad types without a hub, and events raised before the hubs are assigned, are dropped silently.
void MAXAdsPlugin::adListenerInvoker(AdCategory c, AdType adType, CallbackType callbackType) {
    AdListener* hub = nullptr;
    switch (adType) {
    case AdType::BannerView: hub = BannerAdListener.get(); break;
    case AdType::Interstitial: hub = InterstitialAdListener.get(); break;
    case AdType::RewardBasedVideo: hub = RewardedVideoAdListener.get(); break;
    default: return;
    }
    if (!hub) return;
    switch (callbackType) {
    case CallbackType::AdLoaded: hub->InvokeAdLoaded(c); break;
    case CallbackType::AdFailedToLoad:
        hub->InvokeAdFailedToLoad(c, adType == AdType::BannerView     ? "Failed to load banner ad."
                                     : adType == AdType::Interstitial ? "Failed to load interstitial ad."
                                                                      : "Failed to load rewarded video ad");
        break;
    case CallbackType::AdOpening: hub->InvokeAdOpening(c); break;
    case CallbackType::AdClosed: hub->InvokeAdClosed(c); break;
    case CallbackType::AdLeavingApplication: hub->InvokeAdLeavingApplication(c); break;
    case CallbackType::AdRewarded:
        // Uses the typed member because hub is only a base pointer; for this ad type both point to
        // the same object, already checked for null.
        if (adType == AdType::RewardBasedVideo) RewardedVideoAdListener->InvokeAdRewarded(c);
        break;
    default: break;
    }
}

} // namespace Torvask
