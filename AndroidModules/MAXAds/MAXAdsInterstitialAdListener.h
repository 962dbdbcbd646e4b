#pragma once
#include <functional>
#include <memory>

#include "AndroidModules/MAXAds/MAXAdsPlugin.h"
#include "Engine/Android/JavaProxy.h"
#include "Managers/Config/AppConfig.h"
#include "Managers/GeneratedScripts/AdCategory.h"

namespace Torvask {

class MAXAdsPlugin_Android;

/// The listener of one interstitial unit ("com.applovin.mediation.MaxAdListener"): loads, load
/// failures, displays and clicks are raised at once on the SDK's thread; the close, and a failed
/// display (reported as a close), on the game thread through the dispatcher.
class MAXAdsInterstitialAdListener : public engine::android::JavaProxy {
public:
    MAXAdsInterstitialAdListener(std::weak_ptr<MAXAdsPlugin_Android> plugin, AdCategory adCategory,
                                 AppConfig::MAXAdsAdUnitConfig adUnitConfig);

protected:
    /// The same listener implementing the Java interface `interfaceName` (the rewarded listener's).
    MAXAdsInterstitialAdListener(const char* interfaceName, std::weak_ptr<MAXAdsPlugin_Android> plugin,
                                 AdCategory adCategory, AppConfig::MAXAdsAdUnitConfig adUnitConfig);
    /// A proxy method that raises `type` for this unit at once, on the caller's thread.
    std::function<void(const engine::android::JavaArgs&)> Raise(MAXAdsPlugin::CallbackType type);

private:
    std::weak_ptr<MAXAdsPlugin_Android> plugin;
    AdCategory adCategory;
    AppConfig::MAXAdsAdUnitConfig adUnitConfig;
};

} // namespace Torvask
