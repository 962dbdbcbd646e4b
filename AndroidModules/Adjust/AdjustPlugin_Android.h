#pragma once
#include <string>

#include "AndroidModules/Adjust/AdjustPlugin.h"
#include "Engine/Android/JavaProxy.h"

namespace Torvask {

/// Attribution through the kit's own Android classes (under the plugin package prefix) and the
/// attribution SDK's switch. Game thread; nothing is caught.
class AdjustPlugin_Android final : public AdjustPlugin {
public:
    /// The package prefix of the kit's Android classes ("<prefix>adjust.AdjustActivity").
    static std::string PluginPackagePrefix();
    /// Sets the prefix (a build setting of the Android side).
    static void SetPluginPackagePrefix(std::string prefix);

    /// Nothing: the Android side starts the SDK with its app token.
    void OnInitialize() override {}
    /// Registers a listener holding `onAttributionChanged` with the kit's attribution activity.
    void SetOnConversion(std::function<void(const std::string&)> onAttributionChanged) override;
    void SetPrivacyStatus(bool status) override;

private:
    /// The attribution listener ("<prefix>adjust.AdjustAttributionChangedListener"): reports each
    /// attributed network's name on the calling thread; a report without a network is ignored.
    class AdjustAttributionChangedListener final : public engine::android::JavaProxy {
    public:
        explicit AdjustAttributionChangedListener(std::function<void(const std::string&)> action);

    private:
        std::function<void(const std::string&)> onAttributionChangedAction;
    };
};

} // namespace Torvask
