#pragma once
#include "AndroidModules/MAXSdk/MAXAdsInitializerPlugin.h"

namespace Torvask {

/// Starts the ad SDK through the Android bridge with the MAX mediation provider and a start-up
/// listener; no SDK key is passed here.
class MAXAdsInitializerPlugin_Android final : public MAXAdsInitializerPlugin {
public:
    /// Game thread; Java errors reach the caller.
    void Initialize() override;
};

} // namespace Torvask
