#pragma once

namespace Torvask {

/// Test hooks of MAXAdsModuleBehaviour (see Engine/README.md, "Test hooks"). Tests only: product
/// code never includes this header.
struct MAXAdsModuleBehaviourTesting {
    /// Forgets the dispatcher so that the next Initialize makes a new one. Game thread.
    static void Reset();
};

} // namespace Torvask
