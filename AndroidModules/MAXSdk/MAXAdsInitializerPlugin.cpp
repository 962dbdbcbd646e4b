#include "AndroidModules/MAXSdk/MAXAdsInitializerPlugin.h"

#include "AndroidModules/MAXSdk/MAXAdsModuleBehaviour.h"
#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/Log.h"

namespace Torvask {

void MAXAdsInitializerPlugin::InvokeAfterInitialize(std::function<void()> action) {
    if (!action) throw engine::ArgumentNullException("action");
    // Completion may already be reported while its flush waits for the next frame: an action
    // given meanwhile queues behind the waiting ones, so they all run in the order given.
    if (IsInitialized() && flushed) action();
    else onInitializedActionList.push_back(std::move(action));
}

void MAXAdsInitializerPlugin::OnInitialized(EEAStatus eea) {
    eeaStatus.store(eea, std::memory_order_release);
    initialized.store(true, std::memory_order_release);
    MAXAdsModuleBehaviour::Dispatch([self = weak_from_this()] {
        if (auto plugin = self.lock()) plugin->flush();
    });
}

void MAXAdsInitializerPlugin::flush() {
    if (flushed) return;
    // Actions given while the flush runs (at once is not yet allowed) are appended and run here too.
    for (std::size_t i = 0; i < onInitializedActionList.size(); ++i) {
        auto action = std::move(onInitializedActionList[i]);
        std::string error;
        try {
            action();
            continue;
        } catch (const std::exception& e) {
            error = e.what();
        } catch (...) {
            error = "unknown error";
        }
        engine::Debug::LogError("MAXAdsInitializer: an action waiting for the SDK's start-up failed: " + error);
    }
    onInitializedActionList.clear();
    flushed = true;
}

} // namespace Torvask
