/*
 * Turns the SDK's full-screen ad callbacks into plugin events for one category and ad type. Most
 * handlers come from Raise and run on the calling thread, while both ways an ad can end go through
 * raiseClosedOnGameThread. The plugin is held weakly, so late callbacks are dropped.
 */
#include "AndroidModules/MAXAds/MAXAdsInterstitialAdListener.h"

#include "AndroidModules/MAXAds/MAXAdsPlugin_Android.h"

namespace Torvask {

MAXAdsInterstitialAdListener::MAXAdsInterstitialAdListener(std::weak_ptr<MAXAdsPlugin_Android> p, AdCategory c,
                                                           AppConfig::MAXAdsAdUnitConfig unit)
    : MAXAdsInterstitialAdListener("com.applovin.mediation.MaxAdListener", std::move(p), c, std::move(unit)) {}

// Registers the handlers for whichever Java interface is named, so a derived listener gets them by
// passing another name.
MAXAdsInterstitialAdListener::MAXAdsInterstitialAdListener(const char* interfaceName, std::weak_ptr<MAXAdsPlugin_Android> p,
                                                           AdCategory c, AppConfig::MAXAdsAdUnitConfig unit)
    : JavaProxy(interfaceName), plugin(std::move(p)), adCategory(c), adUnitConfig(std::move(unit)) {
    using Type = MAXAdsPlugin::CallbackType;
    using engine::android::JavaArgs;
    // The flag tells a normal close (false) from a failed display (true), as both arrive as a
    // close.
    auto closeOnGameThread = [this](bool displayFailed) {
        return [this, displayFailed](const JavaArgs&) {
            if (auto target = plugin.lock()) target->raiseClosedOnGameThread(adCategory, adUnitConfig.AdType, displayFailed);
        };
    };
    OnVoid("onAdLoaded", Raise(Type::AdLoaded));
    OnVoid("onAdLoadFailed", Raise(Type::AdFailedToLoad));
    OnVoid("onAdDisplayed", Raise(Type::AdOpening));
    OnVoid("onAdHidden", closeOnGameThread(false));
    OnVoid("onAdClicked", Raise(Type::AdLeavingApplication));
    OnVoid("onAdDisplayFailed", closeOnGameThread(true));
}

std::function<void(const engine::android::JavaArgs&)> MAXAdsInterstitialAdListener::Raise(MAXAdsPlugin::CallbackType type) {
    return [this, type](const engine::android::JavaArgs&) {
        if (auto target = plugin.lock()) target->adListenerInvoker(adCategory, adUnitConfig.AdType, type);
    };
}

} // namespace Torvask
