/*
 * Keeps one Java host for the whole process and makes a default one the first time a host is asked
 * for while none is installed. The host and the factory for the default sit behind one mutex, and
 * callers get a shared pointer, so their Java calls run outside that lock.
 */
#include "Engine/Android/AndroidBridge.h"

#include <mutex>

#include "Engine/Android/SimulatedAndroidRuntime.h"

namespace engine::android {
namespace {
std::mutex g_mutex;

std::shared_ptr<JavaHost>& Installed() {
    // Never destroyed: the default runtime's threads may still run while the process exits.
    static auto* host = new std::shared_ptr<JavaHost>();
    return *host;
}

std::function<std::shared_ptr<JavaHost>()>& Factory() {
    static auto* factory = new std::function<std::shared_ptr<JavaHost>()>();
    return *factory;
}

std::shared_ptr<JavaHost> MakeDefault() {
    if (auto& factory = Factory()) return factory();
    return std::make_shared<SimulatedAndroidRuntime>();
}
} // namespace

std::shared_ptr<JavaHost> AndroidBridge::Host() {
    std::lock_guard lock(g_mutex);
    auto& host = Installed();
    // The factory runs with g_mutex held, so it must not call back into Host, SetHost or
    // SetDefaultHostFactory.
    if (!host) host = MakeDefault();
    return host;
}

std::shared_ptr<JavaHost> AndroidBridge::SetHost(std::shared_ptr<JavaHost> host) {
    std::lock_guard lock(g_mutex);
    auto previous = std::move(Installed());
    Installed() = std::move(host);
    return previous;
}

void AndroidBridge::SetDefaultHostFactory(std::function<std::shared_ptr<JavaHost>()> factory) {
    std::lock_guard lock(g_mutex);
    Factory() = std::move(factory);
}

JavaObject AndroidBridge::CurrentActivity() { return JavaObject(Host()->CurrentActivity()); }

} // namespace engine::android
