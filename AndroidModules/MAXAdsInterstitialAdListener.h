#pragma once
#include <memory>

#include "Engine/Android/JavaProxy.h"
#include "Managers/AppConfig.h"
#include "Managers/GeneratedScripts/AdCategory.h"

namespace Torvask {

class MAXAdsPlugin_Android;

/// The listener of one interstitial unit ("com.applovin.mediation.MaxAdListener"): loads, load
/// failures, displays and clicks are raised at once on the SDK's thread; the close, and a failed
/// display (reported as a close), on the game thread through the dispatcher.
class MAXAdsInterstitialAdListener final : public engine::android::JavaProxy {
public:
    MAXAdsInterstitialAdListener(std::weak_ptr<MAXAdsPlugin_Android> plugin, AdCategory adCategory,
                                 AppConfig::MAXAdsAdUnitConfig adUnitConfig);

private:
    std::weak_ptr<MAXAdsPlugin_Android> plugin;
    AdCategory adCategory;
    AppConfig::MAXAdsAdUnitConfig adUnitConfig;
};

} // namespace Torvask
