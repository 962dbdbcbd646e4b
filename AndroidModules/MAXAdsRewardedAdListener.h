#pragma once
#include <memory>

#include "Engine/Android/JavaProxy.h"
#include "Managers/AppConfig.h"
#include "Managers/GeneratedScripts/AdCategory.h"

namespace Torvask {

class MAXAdsPlugin_Android;

/// The listener of one rewarded unit ("com.applovin.mediation.MaxRewardedAdListener"): as the
/// interstitial listener, plus the reward, raised at once on the SDK's thread.
class MAXAdsRewardedAdListener final : public engine::android::JavaProxy {
public:
    MAXAdsRewardedAdListener(std::weak_ptr<MAXAdsPlugin_Android> plugin, AdCategory adCategory,
                             AppConfig::MAXAdsAdUnitConfig adUnitConfig);

private:
    std::weak_ptr<MAXAdsPlugin_Android> plugin;
    AdCategory adCategory;
    AppConfig::MAXAdsAdUnitConfig adUnitConfig;
};

} // namespace Torvask
