#pragma once
#include <functional>
#include <memory>

#include "Engine/Android/JavaHost.h"
#include "Engine/Android/JavaObject.h"

namespace engine::android {

/// The process-wide entry to the Java side: which host answers the bridge's calls, and the
/// current activity. Any thread.
class AndroidBridge {
public:
    /// The installed host. When none is installed, the default host is made and installed on first
    /// use (see SetDefaultHostFactory).
    static std::shared_ptr<JavaHost> Host();
    /// Sets what makes the default host (null: a SimulatedAndroidRuntime with the Android framework
    /// classes only). The desktop game's boot sets one that adds the vendor SDKs. Any thread; a
    /// default host already made is kept.
    static void SetDefaultHostFactory(std::function<std::shared_ptr<JavaHost>()> factory);
    /// Installs `host` (null: back to the default on next use); returns the previous one.
    static std::shared_ptr<JavaHost> SetHost(std::shared_ptr<JavaHost> host);
    /// The activity the game runs in.
    static JavaObject CurrentActivity();
};

} // namespace engine::android
