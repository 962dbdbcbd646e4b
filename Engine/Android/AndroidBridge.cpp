#include "Engine/Android/AndroidBridge.h"

#include <cstdlib>
#include <mutex>
#include <string_view>

#include "Engine/Android/SimulatedAndroidRuntime.h"

namespace engine::android {
namespace {
std::mutex g_mutex;

std::shared_ptr<JavaHost>& Installed() {
    // Never destroyed: the default runtime's threads may still run while the process exits.
    static auto* host = new std::shared_ptr<JavaHost>();
    return *host;
}

std::shared_ptr<JavaHost> MakeDefault() {
    SimulatedAndroidSettings settings;
    if (const char* eea = std::getenv("VORTANE_ANDROID_IN_EEA"); eea && std::string_view(eea) == "1")
        settings.consentDialogState = "APPLIES";
    return std::make_shared<SimulatedAndroidRuntime>(settings);
}
} // namespace

std::shared_ptr<JavaHost> AndroidBridge::Host() {
    std::lock_guard lock(g_mutex);
    auto& host = Installed();
    if (!host) host = MakeDefault();
    return host;
}

std::shared_ptr<JavaHost> AndroidBridge::SetHost(std::shared_ptr<JavaHost> host) {
    std::lock_guard lock(g_mutex);
    auto previous = std::move(Installed());
    Installed() = std::move(host);
    return previous;
}

JavaObject AndroidBridge::CurrentActivity() { return JavaObject(Host()->CurrentActivity()); }

} // namespace engine::android
