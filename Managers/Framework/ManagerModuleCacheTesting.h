#pragma once

namespace Torvask {

/// Test hooks of ManagerModuleCache (see Engine/README.md, "Test hooks"). Tests only: product code never
/// includes this header.
struct ManagerModuleCacheTesting {
    /// Forgets every cached module so the next request creates a fresh one; the old modules stay
    /// alive, since managers and the lifecycle host may still refer to them. Game thread.
    static void Reset();
};

} // namespace Torvask
