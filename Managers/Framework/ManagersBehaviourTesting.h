#pragma once

namespace Torvask {

/// Test hooks of ManagersBehaviour (see Engine/README.md, "Test hooks"). Tests only: product code never
/// includes this header.
struct ManagersBehaviourTesting {
    /// Forgets every registration and the host (tests run on a fresh engine runtime). Game thread.
    static void Reset();
};

} // namespace Torvask
