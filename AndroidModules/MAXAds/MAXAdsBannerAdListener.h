#pragma once
#include <memory>

#include "Engine/Android/JavaProxy.h"
#include "Managers/Config/AppConfig.h"
#include "Managers/GeneratedScripts/AdCategory.h"

namespace Torvask {

class MAXAdsPlugin_Android;

/// The banner listener of one banner unit ("com.applovin.mediation.MaxAdViewAdListener"): raises
/// the plugin's banner events at once, on the SDK's calling thread; the SDK's arguments are unused.
class MAXAdsBannerAdListener final : public engine::android::JavaProxy {
public:
    MAXAdsBannerAdListener(std::weak_ptr<MAXAdsPlugin_Android> plugin, AdCategory adCategory, AppConfig::MAXAdsAdUnitConfig adUnitConfig);

private:
    std::weak_ptr<MAXAdsPlugin_Android> plugin;
    AdCategory adCategory;
    AppConfig::MAXAdsAdUnitConfig adUnitConfig;
};

} // namespace Torvask
