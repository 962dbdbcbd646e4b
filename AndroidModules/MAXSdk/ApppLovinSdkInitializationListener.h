#pragma once
#include <memory>

#include "Engine/Android/JavaProxy.h"

namespace Torvask {

class MAXAdsInitializerPlugin;

/// The ad SDK's start-up listener ("com.applovin.sdk.AppLovinSdk$SdkInitializationListener"):
/// maps the reported consent dialog state to the EEA status and reports start-up completion to
/// its plugin. Called on an SDK thread.
class ApppLovinSdkInitializationListener final : public engine::android::JavaProxy {
public:
    explicit ApppLovinSdkInitializationListener(std::weak_ptr<MAXAdsInitializerPlugin> plugin);

private:
    void onSdkInitialized(const engine::android::JavaObject& configuration);
    std::weak_ptr<MAXAdsInitializerPlugin> _plugin;
};

} // namespace Torvask
