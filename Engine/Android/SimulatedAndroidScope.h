#pragma once
#include <memory>
#include <vector>

#include "Engine/Android/SimulatedAndroidRuntime.h"

namespace engine::android {

/// Installs a fresh simulated runtime as the bridge's host for as long as it lives, then shuts it
/// down and puts the previous host back (tests: one per test).
class SimulatedAndroidScope {
public:
    /// A runtime over `settings` with the classes of `classSets` (the vendor SDKs) besides the framework's.
    explicit SimulatedAndroidScope(SimulatedAndroidSettings settings = {},
                                   std::vector<std::shared_ptr<SimulatedClassSet>> classSets = {});
    ~SimulatedAndroidScope();
    SimulatedAndroidScope(const SimulatedAndroidScope&) = delete;
    SimulatedAndroidScope& operator=(const SimulatedAndroidScope&) = delete;

    /// The installed runtime.
    SimulatedAndroidRuntime& host() const noexcept { return *_host; }
    SimulatedAndroidRuntime* operator->() const noexcept { return _host.get(); }

private:
    std::shared_ptr<SimulatedAndroidRuntime> _host;
    std::shared_ptr<JavaHost> _previous;
};

} // namespace engine::android
