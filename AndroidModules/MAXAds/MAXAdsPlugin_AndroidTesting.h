#pragma once

namespace Torvask {

/// Test hooks of MAXAdsPlugin_Android (see Engine/README.md, "Test hooks"). Tests only: product
/// code never includes this header.
struct MAXAdsPlugin_AndroidTesting {
    /// The activity and view constants are read again on the next use of the class (a new device).
    static void Reset();
};

} // namespace Torvask
