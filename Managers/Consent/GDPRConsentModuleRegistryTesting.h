#pragma once

namespace Torvask {

/// Test hooks of GDPRConsentModuleRegistry (see Engine/README.md, "Test hooks"). Tests only: product code never
/// includes this header.
struct GDPRConsentModuleRegistryTesting {
    /// Forgets every registered class. Game thread.
    static void Reset();
};

} // namespace Torvask
