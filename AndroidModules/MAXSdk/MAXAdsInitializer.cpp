/*
 * Keeps one plugin and one started flag for the process and forwards the static calls to that
 * plugin.
 */
#include "AndroidModules/MAXSdk/MAXAdsInitializer.h"

#include "AndroidModules/MAXSdk/MAXAdsInitializerPlugin_Android.h"
#include "AndroidModules/MAXSdk/MAXAdsModuleBehaviour.h"

namespace Torvask {
namespace {
struct State {
    std::shared_ptr<MAXAdsInitializerPlugin> plugin = std::make_shared<MAXAdsInitializerPlugin_Android>();
    bool initializeStarted = false;
};

State& state() {
    static State s;
    return s;
}
} // namespace

void MAXAdsInitializer::Initialize() {
    if (state().initializeStarted) return;
    // The dispatcher must exist before the SDK starts, because the plugin's OnInitialized hands
    // its waiting actions over through it.
    MAXAdsModuleBehaviour::Initialize();
    // Set before the plugin starts, so a nested call, or one after a failed start, does not start
    // it again.
    state().initializeStarted = true;
    state().plugin->Initialize();
}

void MAXAdsInitializer::InvokeAfterInitialize(std::function<void()> action) { state().plugin->InvokeAfterInitialize(std::move(action)); }

EEAStatus MAXAdsInitializer::GetEEAStatus() { return state().plugin->GetEEAStatus(); }

bool MAXAdsInitializer::IsInitialized() { return state().plugin->IsInitialized(); }

MAXAdsInitializerPlugin& MAXAdsInitializer::plugin() { return *state().plugin; }

void MAXAdsInitializer::reset(std::shared_ptr<MAXAdsInitializerPlugin> replacement) {
    // Actions waiting in the replaced plugin are not carried over to the new one.
    state().plugin = replacement ? std::move(replacement) : std::make_shared<MAXAdsInitializerPlugin_Android>();
    state().initializeStarted = false;
}

} // namespace Torvask
