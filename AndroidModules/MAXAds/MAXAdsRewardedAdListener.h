#pragma once
#include "AndroidModules/MAXAds/MAXAdsInterstitialAdListener.h"

namespace Torvask {

/// The listener of one rewarded unit ("com.applovin.mediation.MaxRewardedAdListener"): as the
/// interstitial listener, plus the reward, raised at once on the SDK's thread.
class MAXAdsRewardedAdListener final : public MAXAdsInterstitialAdListener {
public:
    MAXAdsRewardedAdListener(std::weak_ptr<MAXAdsPlugin_Android> plugin, AdCategory adCategory,
                             AppConfig::MAXAdsAdUnitConfig adUnitConfig);
};

} // namespace Torvask
