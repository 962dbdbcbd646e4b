/*
 * Extends the interstitial listener to the rewarded interface, whose name it hands to the base
 * constructor. Of the three callbacks added here, only the reward raises an event.
 */
#include "AndroidModules/MAXAds/MAXAdsRewardedAdListener.h"

namespace Torvask {

MAXAdsRewardedAdListener::MAXAdsRewardedAdListener(std::weak_ptr<MAXAdsPlugin_Android> p, AdCategory c,
                                                   AppConfig::MAXAdsAdUnitConfig unit)
    : MAXAdsInterstitialAdListener("com.applovin.mediation.MaxRewardedAdListener", std::move(p), c, std::move(unit)) {
    using engine::android::JavaArgs;
    // Both video callbacks are answered with empty handlers.
    OnVoid("onRewardedVideoStarted", [](const JavaArgs&) {});
    OnVoid("onRewardedVideoCompleted", [](const JavaArgs&) {});
    OnVoid("onUserRewarded", Raise(MAXAdsPlugin::CallbackType::AdRewarded));
}

} // namespace Torvask
