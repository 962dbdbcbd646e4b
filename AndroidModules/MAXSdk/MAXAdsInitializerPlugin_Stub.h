#pragma once
#include "AndroidModules/MAXSdk/MAXAdsInitializerPlugin.h"

namespace Torvask {

/// The inert start-up for builds without the SDK: completes at once with EEA status None.
class MAXAdsInitializerPlugin_Stub final : public MAXAdsInitializerPlugin {
public:
    void Initialize() override { OnInitialized(EEAStatus::None); }
};

} // namespace Torvask
