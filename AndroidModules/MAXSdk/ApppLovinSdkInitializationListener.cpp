/*
 * Translates the SDK's start-up callback into one OnInitialized call on the plugin, with the EEA
 * status derived from the configuration's consent dialog state.
 */
#include "AndroidModules/MAXSdk/ApppLovinSdkInitializationListener.h"

#include "AndroidModules/MAXSdk/MAXAdsAndroidHelper.h"
#include "AndroidModules/MAXSdk/MAXAdsInitializerPlugin.h"
#include "Engine/Android/JavaException.h"
#include "Engine/Core/Log.h"

namespace Torvask {

ApppLovinSdkInitializationListener::ApppLovinSdkInitializationListener(std::weak_ptr<MAXAdsInitializerPlugin> plugin)
    : JavaProxy("com.applovin.sdk.AppLovinSdk$SdkInitializationListener"), _plugin(std::move(plugin)) {
    OnVoid("onSdkInitialized", [this](const engine::android::JavaArgs& args) { onSdkInitialized(args.Object(0)); });
}

void ApppLovinSdkInitializationListener::onSdkInitialized(const engine::android::JavaObject& configuration) {
    EEAStatus eea = EEAStatus::Unknown;
    try {
        // The state is compared by ordinal with values looked up in the SDK. A state that matches
        // neither APPLIES nor DOES_NOT_APPLY leaves the status Unknown.
        const int o = configuration.Call<engine::android::JavaObject>("getConsentDialogState").Call<int>("ordinal");
        if (o == MAXAdsAndroidHelper::ConsentDialogState_APPLIES()) eea = EEAStatus::InEEA;
        else if (o == MAXAdsAndroidHelper::ConsentDialogState_DOES_NOT_APPLY()) eea = EEAStatus::OutsideEEA;
    } catch (const std::exception& e) {
        // The SDK is up all the same: report it, so that nothing waits for ever.
        engine::Debug::LogWarning(std::string("The ad SDK's consent dialog state could not be read; EEA status Unknown: ") + e.what());
    }
    // The plugin is held weakly, so a callback that comes after its destruction does nothing.
    if (auto plugin = _plugin.lock()) plugin->OnInitialized(eea);
}

} // namespace Torvask
