#pragma once
#include <memory>

#include "Engine/Android/JavaHost.h"
#include "Engine/Android/JavaObject.h"

namespace engine::android {

/// The process-wide entry to the Java side: which host answers the bridge's calls, and the
/// current activity. Any thread.
class AndroidBridge {
public:
    /// The installed host. When none is installed, the default simulated runtime is installed on
    /// first use (the desktop build: the vendors' test mode).
    static std::shared_ptr<JavaHost> Host();
    /// Installs `host` (null: back to the default on next use); returns the previous one.
    static std::shared_ptr<JavaHost> SetHost(std::shared_ptr<JavaHost> host);
    /// The activity the game runs in.
    static JavaObject CurrentActivity();
};

} // namespace engine::android
