#pragma once

namespace Torvask {

/// A build-time step that derives source from the "AppConfig" configuration.
class AppConfigUpdater {
public:
    virtual ~AppConfigUpdater() = default;
    /// Runs the step; errors (bad configuration, file system) reach the caller.
    virtual void Update() = 0;
};

} // namespace Torvask
