#pragma once
#include <memory>

#include "AndroidModules/MAXRemoteConfig/MAXRemoteConfigPlugin.h"
#include "Engine/Android/JavaProxy.h"

namespace Torvask {

/// Remote variables from the ad SDK's variable service through the Android bridge. Reads run on the
/// caller's thread; each report is handed to the game thread through the dispatcher.
class MAXRemoteConfigPlugin_Android final : public MAXRemoteConfigPlugin {
public:
    MAXRemoteConfigPlugin_Android();

    UpdateEvent& OnVariableUpdate() override { return *_onVariableUpdate; }
    void LoadVariables() override;
    bool GetBoolVariable(const std::string& key, bool defaultValue) override;
    std::optional<std::string> GetStringVariable(const std::string& key, const std::optional<std::string>& defaultValue) override;

private:
    /// The variable service's update listener
    /// ("com.applovin.sdk.AppLovinVariableService$OnVariablesUpdateListener"): raises its event
    /// with the reported keys, in the order of the service's key set, on the SDK's thread.
    class MAXAdsVariableServiceListener final : public engine::android::JavaProxy {
    public:
        MAXAdsVariableServiceListener();
        UpdateEvent OnVariableUpdate;
    };

    std::shared_ptr<MAXAdsVariableServiceListener> variableServiceListener;
    std::shared_ptr<UpdateEvent> _onVariableUpdate = std::make_shared<UpdateEvent>();
};

} // namespace Torvask
