#pragma once

namespace Torvask {

/// Test hooks of GDPRConsentManager (see Engine/README.md, "Test hooks"). Tests only: product code never
/// includes this header.
struct GDPRConsentManagerTesting {
    /// Back to the undecided state, with an empty queue and no module. Game thread.
    static void Reset();
};

} // namespace Torvask
