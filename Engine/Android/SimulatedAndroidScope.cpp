#include "Engine/Android/SimulatedAndroidScope.h"

#include "Engine/Android/AndroidBridge.h"

namespace engine::android {

SimulatedAndroidScope::SimulatedAndroidScope(SimulatedAndroidSettings settings)
    : _host(std::make_shared<SimulatedAndroidRuntime>(std::move(settings))), _previous(AndroidBridge::SetHost(_host)) {}

SimulatedAndroidScope::~SimulatedAndroidScope() {
    _host->Shutdown();
    AndroidBridge::SetHost(std::move(_previous));
}

} // namespace engine::android
