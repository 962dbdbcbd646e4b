/*
 * Turns the SDK's banner callbacks into plugin events for one category and ad type. The
 * constructor registers a handler per Java method name, and a handler does nothing once the plugin
 * is gone, since it holds it weakly.
 */
#include "AndroidModules/MAXAds/MAXAdsBannerAdListener.h"

#include "AndroidModules/MAXAds/MAXAdsPlugin_Android.h"

namespace Torvask {

MAXAdsBannerAdListener::MAXAdsBannerAdListener(std::weak_ptr<MAXAdsPlugin_Android> p, AdCategory c, AppConfig::MAXAdsAdUnitConfig unit)
    : JavaProxy("com.applovin.mediation.MaxAdViewAdListener"), plugin(std::move(p)), adCategory(c), adUnitConfig(std::move(unit)) {
    using Type = MAXAdsPlugin::CallbackType;
    // Locking keeps the plugin alive for the length of the call.
    auto raise = [this](Type type) {
        return [this, type](const engine::android::JavaArgs&) {
            if (auto target = plugin.lock()) target->adListenerInvoker(adCategory, adUnitConfig.AdType, type);
        };
    };
    OnVoid("onAdLoaded", raise(Type::AdLoaded));
    OnVoid("onAdLoadFailed", raise(Type::AdFailedToLoad));
    OnVoid("onAdDisplayed", raise(Type::AdOpening));
    OnVoid("onAdHidden", raise(Type::AdClosed));
    OnVoid("onAdClicked", raise(Type::AdLeavingApplication));
    // This and the next two callbacks raise no event.
    OnVoid("onAdDisplayFailed", [](const engine::android::JavaArgs&) {});
    OnVoid("onAdExpanded", [](const engine::android::JavaArgs&) {});
    OnVoid("onAdCollapsed", [](const engine::android::JavaArgs&) {});
}

} // namespace Torvask
