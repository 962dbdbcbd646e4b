/*
 * Swaps the bridge's host for a scope's lifetime; nested scopes must end in reverse order of
 * creation.
 */
#include "Engine/Android/SimulatedAndroidScope.h"

#include "Engine/Android/AndroidBridge.h"

namespace engine::android {

// _host must stay declared before _previous, whose initializer passes it to SetHost.
SimulatedAndroidScope::SimulatedAndroidScope(SimulatedAndroidSettings settings,
                                             std::vector<std::shared_ptr<SimulatedClassSet>> classSets)
    : _host(std::make_shared<SimulatedAndroidRuntime>(std::move(settings), std::move(classSets))), _previous(AndroidBridge::SetHost(_host)) {}

SimulatedAndroidScope::~SimulatedAndroidScope() {
    _host->Shutdown();
    AndroidBridge::SetHost(std::move(_previous));
}

} // namespace engine::android
