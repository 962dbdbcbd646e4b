/*
 * Translates the SDK's rewarded ad callbacks into the plugin's events, each tagged with the
 * category and ad type given at construction. Events go out directly, except the end of a show,
 * which passes through raiseClosedOnGameThread.
 */
#include "AndroidModules/MAXAdsRewardedAdListener.h"

#include "AndroidModules/MAXAdsPlugin_Android.h"

namespace Torvask {

MAXAdsRewardedAdListener::MAXAdsRewardedAdListener(std::weak_ptr<MAXAdsPlugin_Android> p, AdCategory c,
                                                   AppConfig::MAXAdsAdUnitConfig unit)
    : JavaProxy("com.applovin.mediation.MaxRewardedAdListener"), plugin(std::move(p)), adCategory(c), adUnitConfig(std::move(unit)) {
    using Type = MAXAdsPlugin::CallbackType;
    using engine::android::JavaArgs;
    auto raise = [this](Type type) {
        return [this, type](const JavaArgs&) {
            // The weak pointer is locked on each callback, so one that arrives after the plugin is
            // gone does nothing.
            if (auto target = plugin.lock()) target->adListenerInvoker(adCategory, adUnitConfig.AdType, type);
        };
    };
    // Serves both endings of a show: a failed display also reaches the game as AdClosed, but is
    // marked as a failure first.
    auto closeOnGameThread = [this](bool displayFailed) {
        return [this, displayFailed](const JavaArgs&) {
            if (auto target = plugin.lock()) target->raiseClosedOnGameThread(adCategory, adUnitConfig.AdType, displayFailed);
        };
    };
    OnVoid("onAdLoaded", raise(Type::AdLoaded));
    OnVoid("onAdLoadFailed", raise(Type::AdFailedToLoad));
    OnVoid("onAdDisplayed", raise(Type::AdOpening));
    OnVoid("onAdHidden", closeOnGameThread(false));
    OnVoid("onAdClicked", raise(Type::AdLeavingApplication));
    OnVoid("onAdDisplayFailed", closeOnGameThread(true));
    OnVoid("onRewardedVideoStarted", [](const JavaArgs&) {});
    OnVoid("onRewardedVideoCompleted", [](const JavaArgs&) {});
    OnVoid("onUserRewarded", raise(Type::AdRewarded));
}

} // namespace Torvask
