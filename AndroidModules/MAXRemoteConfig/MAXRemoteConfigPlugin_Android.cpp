/*
 * Connects the SDK's variable service to the plugin's event in two stages. The Java listener
 * raises its own event on the SDK's thread, and the relay subscribed in the constructor copies the
 * keys into a dispatched callback that raises the plugin's event. Reads skip both stages and call
 * the service directly.
 */
#include "AndroidModules/MAXRemoteConfig/MAXRemoteConfigPlugin_Android.h"

#include "AndroidModules/MAXSdk/MAXAdsAndroidHelper.h"
#include "AndroidModules/MAXSdk/MAXAdsModuleBehaviour.h"

namespace Torvask {

MAXRemoteConfigPlugin_Android::MAXAdsVariableServiceListener::MAXAdsVariableServiceListener()
    : JavaProxy("com.applovin.sdk.AppLovinVariableService$OnVariablesUpdateListener") {
    OnVoid("onVariablesUpdate", [this](const engine::android::JavaArgs& args) {
        auto keys = args.Object(0).Call<engine::android::JavaObject>("keySet").Call<std::vector<std::string>>("toArray");
        if (OnVariableUpdate.HasHandlers()) OnVariableUpdate.Invoke(keys);
    });
}

MAXRemoteConfigPlugin_Android::MAXRemoteConfigPlugin_Android()
    : variableServiceListener(std::make_shared<MAXAdsVariableServiceListener>()) {
    // Relay: each report goes on to this plugin's own event, on the game thread.
    variableServiceListener->OnVariableUpdate.Subscribe([event = std::weak_ptr<UpdateEvent>(_onVariableUpdate)](const std::vector<std::string>& keys) {
        // The callback owns a copy of the keys, since the reported list ends with the listener's
        // call, and holds the event weakly, so a report still queued when the plugin is destroyed
        // is dropped.
        MAXAdsModuleBehaviour::Dispatch([event, keys] {
            auto raise = event.lock();
            if (raise && raise->HasHandlers()) raise->Invoke(keys);
        });
    });
}

void MAXRemoteConfigPlugin_Android::LoadVariables() {
    auto service = MAXAdsAndroidHelper::GetApplovinVariableService();
    // The listener is set before the request so that the report cannot arrive ahead of it.
    service.Call("setOnVariablesUpdateListener", variableServiceListener);
    service.Call("loadVariables");
}

bool MAXRemoteConfigPlugin_Android::GetBoolVariable(const std::string& key, bool defaultValue) {
    return MAXAdsAndroidHelper::GetApplovinVariableService().Call<bool>("getBoolean", key, defaultValue);
}

std::optional<std::string> MAXRemoteConfigPlugin_Android::GetStringVariable(const std::string& key,
                                                                            const std::optional<std::string>& defaultValue) {
    return MAXAdsAndroidHelper::GetApplovinVariableService().Call<std::optional<std::string>>("getString", key, defaultValue);
}

} // namespace Torvask
