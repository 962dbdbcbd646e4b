#pragma once

namespace Torvask {

/// Test hooks of MAXRemoteConfig (see Engine/README.md, "Test hooks"). Tests only: product code
/// never includes this header.
struct MAXRemoteConfigTesting {
    /// Forgets Instance (the objects made stay alive and subscribed). Game thread.
    static void Reset();
};

} // namespace Torvask
