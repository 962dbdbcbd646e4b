/*
 * Carries attribution reports from Java to a C++ callback and switches the attribution SDK. The
 * package prefix is process-wide state read while a Java class name is being built, so it has to
 * be set before SetOnConversion; a later change does not affect a listener already made.
 */
#include "AndroidModules/Adjust/AdjustPlugin_Android.h"

#include <mutex>

#include "Engine/Android/JavaClass.h"
#include "Engine/Core/Log.h"

namespace Torvask {
namespace {
std::mutex g_prefixLock;
std::string g_prefix = "com.torvask.";
} // namespace

std::string AdjustPlugin_Android::PluginPackagePrefix() {
    // Returns a copy made under the lock, so a concurrent SetPluginPackagePrefix cannot alter the
    // string while a caller builds a class name from it.
    std::lock_guard lock(g_prefixLock);
    return g_prefix;
}

void AdjustPlugin_Android::SetPluginPackagePrefix(std::string prefix) {
    std::lock_guard lock(g_prefixLock);
    g_prefix = std::move(prefix);
}

AdjustPlugin_Android::AdjustAttributionChangedListener::AdjustAttributionChangedListener(std::function<void(const std::string&)> action)
    : JavaProxy(PluginPackagePrefix() + "adjust.AdjustAttributionChangedListener"), onAttributionChangedAction(std::move(action)) {
    OnVoid("onAttributionChanged", [this](const engine::android::JavaArgs& args) {
        if (!onAttributionChangedAction) return;
        auto network = args.String(0);
        if (!network) {
            engine::Debug::LogWarning("Attribution: a change without a network name is not reported.");
            return;
        }
        onAttributionChangedAction(*network);
    });
}

void AdjustPlugin_Android::SetOnConversion(std::function<void(const std::string&)> onAttributionChanged) {
    // With the default prefix this names com.torvask.adjust.AdjustActivity.
    engine::android::JavaClass(PluginPackagePrefix() + "adjust.AdjustActivity")
        .CallStatic("registerOnAttributionChangedListener", std::make_shared<AdjustAttributionChangedListener>(std::move(onAttributionChanged)));
}

void AdjustPlugin_Android::SetPrivacyStatus(bool status) {
    engine::android::JavaClass("com.adjust.sdk.Adjust").CallStatic("setEnabled", status);
}

} // namespace Torvask
